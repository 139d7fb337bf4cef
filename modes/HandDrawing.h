#pragma once
// Painting and drawing by hand on the two drawing views: the crazy view's pen (characters,
// the eraser, the text written along the path), the draw view's pen (the lines the line finder
// reads), the keys that switch the pen, and undo. Points are in picture pixels; each step that
// paints returns the area of the picture it changed, so that a view shows only that area anew.
#include <QPoint>
#include <QRect>
#include <QString>

#include "workspace/Workspace.h"

namespace quill {

// The cursor the drawing views show for the pen's mode.
enum class PenCursor { Pencil, Eraser, IBeam };

// What a key did to the pen.
struct PenKeyResult {
    PenCursor cursor = PenCursor::Pencil;
    bool wordLineChanged = false; // WordEdit shows another line of the text
    bool undone = false;          // a snapshot of the mode's view was restored
};

// The modifier keys that count for the pen, as one set.
enum PenModifier { kPenShift = 1, kPenCtrl = 2, kPenAlt = 4, kPenMeta = 8 };
// The keys the pen knows; other keys reset it to painting.
enum class PenKey { Other, PageUp, PageDown, Z };

// --- Crazy view --------------------------------------------------------------------------------
// Pen down at picture point `p`: a snapshot for undo, the colour source made from the picture,
// the canvas font from the work font. The first tick paints at the point of the last move.
void CrazyImgEnMouseDown(Workspace& ws, QPoint p);
// The pointer over the view, pen up or down.
void CrazyImgEnMouseMove(Workspace& ws, QPoint p);
// One tick of the pen timer: a character, an eraser step or one letter of WordEdit by PenMode.
// Returns the area of the painting that changed (empty when nothing was painted).
QRect StartDrawing(Workspace& ws);
// The eraser's step: a line in the painting's background colour, of the crazy font size, from the
// pen position to CrazyPoint.
QRect EraseCharacter(Workspace& ws);
// Pen up: painting again, WordEdit on the next line of the text (after the last, the first).
void CrazyImgEnMouseUp(Workspace& ws);
// CTRL+Z on the Crazy tab: the last stroke or automation run taken back; the text line steps
// back whether or not a snapshot was left. True when a snapshot was restored.
bool UndoCrazyDraw(Workspace& ws);

// --- Draw view ---------------------------------------------------------------------------------
// Pen down: the lines' layer current, a snapshot of it, "Show drawn lines" on, a black pen of
// PenThickBar at `p`. A press draws nothing by itself.
void DrawImgEnMouseDown(Workspace& ws, QPoint p);
// A line to `p` while the pen is down (black, or white while PenMode is not 0). Returns the area
// changed.
QRect DrawImgEnMouseMove(Workspace& ws, QPoint p);
void DrawImgEnMouseUp(Workspace& ws);
// CTRL+Z on the Draw tab. True when a snapshot was restored.
bool UndoLineDraw(Workspace& ws);

// --- Keys (the window sees every key before the control that has the focus) -------------------
// A key pressed with the modifiers `modifiers` (PenModifier bits, as one set). Only on the Crazy
// and Draw tabs; elsewhere nothing happens.
PenKeyResult FormKeyDown(Workspace& ws, PenKey key, int modifiers);
// Any key released: the pen paints again.
PenCursor FormKeyUp(Workspace& ws);

// --- Draw tab controls -------------------------------------------------------------------------
// The sign set as a key press in its edit leaves it: cut to 100 characters, an empty one
// replaced by the default set.
QString SignEditKeyDown(const QString& text);

} // namespace quill
