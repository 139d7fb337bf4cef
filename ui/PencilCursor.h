#pragma once
// The pencil the drawing views show over the picture: its tip is the hot spot.
#include <QCursor>

namespace quill::ui {

QCursor PencilCursor();

} // namespace quill::ui
