#pragma once
// The pencil and the eraser the drawing views show over the picture: the tip is the hot spot.
#include <QCursor>

namespace quill::ui {

QCursor PencilCursor();
QCursor EraserCursor();

} // namespace quill::ui
