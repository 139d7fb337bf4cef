#include "modes/HandDrawing.h"

#include <algorithm>

#include "engines/CrazyArt.h"
#include "engines/TextDraw.h"
#include "raster/Imaging.h"
#include "raster/Random.h"
#include "workspace/DrawingViews.h"
#include "workspace/SourcePicture.h"

namespace quill {

namespace {

// What the sign edit gets back when the user empties it.
const QString kSignEditRestored = QStringLiteral("\\|/-_=+o");

// The area a character drawn centred at `at` in the canvas's font can cover, whatever its angle:
// a circle of its cell's diagonal, with room for italic overhang and antialiasing.
QRect GlyphArea(const Raster& canvas, QPoint at) {
    const int h = canvas.textHeight();
    const int r = h + h / 2 + 2;
    return QRect(at.x() - r, at.y() - r, 2 * r + 1, 2 * r + 1);
}

// The area a line of `width` from `a` to `b` covers, round caps included.
QRect LineArea(QPoint a, QPoint b, int width) {
    const int r = width / 2 + 2;
    return QRect(a, b).normalized().adjusted(-r, -r, r + 1, r + 1);
}

QRect InPicture(const LayeredPicture& view, const QRect& area) {
    return area & QRect(0, 0, view.width(), view.height());
}

void ShowWordLine(Workspace& ws) {
    if (ws.WordLineIndex >= 0 && ws.WordLineIndex < ws.TextLines.size())
        ws.panel.WordEdit = ws.TextLines[ws.WordLineIndex];
}

bool CrazyViewReady(const Workspace& ws) { return ws.CrazyImgEn.layerCount() > kPaintingLayer; }
bool DrawViewReady(const Workspace& ws) { return ws.DrawImgEn.layerCount() > kDrawLinesLayer; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Crazy view

void CrazyImgEnMouseDown(Workspace& ws, QPoint p) {
    if (!CrazyViewReady(ws))
        return;
    if (!ws.CrazyListStarted) {
        ws.PlacedCount = 0;
        ws.CrazyListStarted = true;
    }
    ws.CrazyMouseDown = true;
    // The pen takes its colours from the picture as the colour correction shows it, without
    // the automation's effect base.
    ws.ProcessView.setImage(OpaquePicture(ws.SourceBmp.image()));
    PreProcess(ws, ws.ProcessView);
    LayeredPicture& view = ws.CrazyImgEn;
    view.setCurrent(kPaintingLayer);
    view.moveTo(p);
    view.saveUndo();
    // From now on the canvas, not the copy the last run kept, is the painting to go on with.
    ws.CrazyPaintedByHand = true;
    if (ws.panel.FontChangeBar3 > 0 && Random(10) < ws.panel.FontChangeBar3)
        ws.WorkFont.face = FontList()[Random(kRandomFontFaces)];
    view.canvas().font = ws.WorkFont;
}

void CrazyImgEnMouseMove(Workspace& ws, QPoint p) { ws.CrazyPoint = p; }

QRect StartDrawing(Workspace& ws) {
    if (!ws.CrazyMouseDown || !CrazyViewReady(ws))
        return {};
    if (ws.PenMode == 1)
        return EraseCharacter(ws);
    const int placed = ws.PlacedCount;
    const int steps = ws.WordStepCount;
    PaintCrazyGlyph(ws);
    // A text step that only noted where the stroke starts, or was too close to the last
    // letter, painted nothing.
    if (ws.PenMode == 0 ? ws.PlacedCount == placed : ws.WordStepCount == steps || steps == 0)
        return {};
    const Raster& canvas = ws.CrazyImgEn.canvas();
    QRect area = GlyphArea(canvas, ws.CrazyPoint);
    if (ws.PenMode == 0 && ws.panel.CBShade)
        area |= GlyphArea(canvas, ws.CrazyPoint - ws.ShadeOffset);
    return InPicture(ws.CrazyImgEn, area);
}

QRect EraseCharacter(Workspace& ws) {
    if (!ws.CrazyMouseDown || !CrazyViewReady(ws))
        return {};
    LayeredPicture& view = ws.CrazyImgEn;
    view.setCurrent(kPaintingLayer);
    CanvasPen& pen = view.currentLayer().pen;
    pen.width = ws.panel.FontSizeBar4;
    // Back to the colour the painting started with (the background colour), so that erasing
    // on a coloured background leaves no white marks.
    pen.color = view.currentLayer().brush;
    const QPoint from = pen.position;
    view.lineTo(ws.CrazyPoint);
    return InPicture(view, LineArea(from, ws.CrazyPoint, pen.width));
}

void CrazyImgEnMouseUp(Workspace& ws) {
    ws.PenMode = 0;
    ws.WordStepCount = 0;
    ws.WordCharIndex = 1;
    ws.CrazyMouseDown = false;
    ++ws.WordLineIndex;
    if (ws.WordLineIndex > ws.TextLastIndex)
        ws.WordLineIndex = 0;
    ShowWordLine(ws);
}

bool UndoCrazyDraw(Workspace& ws) {
    const bool restored = ws.CrazyImgEn.undo();
    if (restored)
        ws.CrazyPaintedByHand = true; // the canvas, not the last run's copy, is the painting now
    if (ws.WordLineIndex > 0)
        --ws.WordLineIndex;
    return restored;
}

// ---------------------------------------------------------------------------------------------
// Draw view

void DrawImgEnMouseDown(Workspace& ws, QPoint p) {
    if (!DrawViewReady(ws))
        return;
    LayeredPicture& view = ws.DrawImgEn;
    view.setCurrent(kDrawLinesLayer);
    view.saveUndo();
    ws.panel.DrawLayerBox = 1;
    view.layer(kDrawLinesLayer).visible = true;
    view.moveTo(p);
    CanvasPen& pen = view.currentLayer().pen;
    pen.color = kBlack;
    pen.width = ws.panel.PenThickBar;
    ws.DrawMouseDown = true;
}

QRect DrawImgEnMouseMove(Workspace& ws, QPoint p) {
    if (!ws.DrawMouseDown || !DrawViewReady(ws))
        return {};
    LayeredPicture& view = ws.DrawImgEn;
    view.setCurrent(kDrawLinesLayer);
    CanvasPen& pen = view.currentLayer().pen;
    pen.color = ws.PenMode == 0 ? kBlack : kWhite;
    const QPoint from = pen.position;
    view.lineTo(p);
    return InPicture(view, LineArea(from, p, pen.width));
}

void DrawImgEnMouseUp(Workspace& ws) { ws.DrawMouseDown = false; }

bool UndoLineDraw(Workspace& ws) { return ws.DrawImgEn.undo(); }

// ---------------------------------------------------------------------------------------------
// Keys

PenKeyResult FormKeyDown(Workspace& ws, PenKey key, int modifiers) {
    PenKeyResult result;
    if (ws.ArtMode != kCrazyMode && ws.ArtMode != kDrawMode)
        return result;
    // Each test follows the one before on every key press, so held modifiers keep their mode
    // through the keyboard's repeat.
    ws.PenMode = 0;
    if (key == PenKey::PageUp || key == PenKey::PageDown) {
        ws.WordLineIndex += key == PenKey::PageUp ? -1 : 1;
        ws.WordLineIndex = std::clamp(ws.WordLineIndex, 0, std::max(0, ws.TextLastIndex));
        ShowWordLine(ws);
        result.wordLineChanged = true;
    }
    if (modifiers == kPenShift) {
        ws.PenMode = 1;
        result.cursor = PenCursor::Eraser;
    }
    if (modifiers == kPenCtrl && key == PenKey::Z)
        result.undone = ws.ArtMode == kCrazyMode ? UndoCrazyDraw(ws) : UndoLineDraw(ws);
    if (modifiers == (kPenShift | kPenCtrl)) {
        ws.PenMode = 2;
        result.cursor = PenCursor::IBeam;
    }
    return result;
}

PenCursor FormKeyUp(Workspace& ws) {
    ws.PenMode = 0;
    return PenCursor::Pencil;
}

QString SignEditKeyDown(const QString& text) {
    if (text.isEmpty())
        return kSignEditRestored;
    return text.left(kMaxSigns);
}

} // namespace quill
