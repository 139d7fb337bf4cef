#pragma once
// Pen events written as text, one a line, for scripting the drawing views from outside the
// window (the desktop program's --stroke FILE). Points are picture pixels.
//   press X Y [shift] [ctrl]   a button pressed at (X, Y), with those keys held
//   move X Y                   the pointer moved to (X, Y)
//   tick N                     N ticks of the crazy pen's timer at the current point
//   key NAME                   a key pressed: PageUp, PageDown, Ctrl+Z, Shift, Shift+Ctrl
//   keyup                      the keys released
//   release                    the button released
// Empty lines and lines starting with '#' are skipped.
#include <QPoint>
#include <QString>
#include <vector>

#include "modes/HandDrawing.h"

namespace quill {

struct StrokeEvent {
    enum class Kind { Press, Move, Tick, Key, KeyUp, Release };
    Kind kind = Kind::Move;
    QPoint point;
    int count = 0; // ticks
    PenKey key = PenKey::Other;
    int modifiers = 0; // PenModifier bits: held at a press, or of a key
};

struct StrokeScript {
    std::vector<StrokeEvent> events;
    QString error; // "line N: ..." for the first bad line; empty when all were read
};

constexpr int kMaxStrokeTicks = 100000;
constexpr int kMaxStrokeCoordinate = 1000000;

StrokeScript ParseStrokeScript(const QString& text);
// The same from a file; a file that cannot be read gives an error naming it.
StrokeScript ReadStrokeScript(const QString& path);

} // namespace quill
