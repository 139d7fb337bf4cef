#include "ui/views/DrawingView.h"

#include <QMouseEvent>
#include <algorithm>

#include "ui/PencilCursor.h"
#include "ui/views/Zoom.h"

namespace quill::ui {

DrawingView::DrawingView(QWidget* parent) : ResultViewer(parent) {
    setMouseTracking(true); // the crazy pen paints where the pointer was last seen
    updateCursor();
}

void DrawingView::setZoom(int percent) {
    zoom_ = std::max(1, percent);
    setScale(ViewerScaleOf(zoom_));
}

QPoint DrawingView::pictureOf(QPointF viewPoint) const {
    // The scroll position is negative on an axis where the picture is centred in the view:
    // there it is the picture's offset instead.
    const QPoint position = scrollPosition();
    const QPoint scroll(std::max(0, position.x()), std::max(0, position.y()));
    const QPoint offset(std::max(0, -position.x()), std::max(0, -position.y()));
    return PictureOfViewPoint(viewPoint, scroll, offset, zoom_);
}

void DrawingView::setPenCursor(PenCursor cursor) {
    cursor_ = cursor;
    updateCursor();
}

// The pen's own cursor at every zoom.
void DrawingView::updateCursor() {
    switch (cursor_) {
    case PenCursor::Pencil:
        setCursor(PencilCursor());
        break;
    case PenCursor::Eraser:
        setCursor(EraserCursor());
        break;
    case PenCursor::IBeam:
        setCursor(Qt::IBeamCursor);
        break;
    }
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    if (!inputEnabled_ || image().isNull() || penDown_)
        return;
    penDown_ = true;
    emit penPressed(pictureOf(event->position()));
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    if (!inputEnabled_ || image().isNull())
        return;
    emit penMoved(pictureOf(event->position()));
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    // The pen is up when the last button held is let go.
    if (!penDown_ || event->buttons() != Qt::NoButton)
        return;
    penDown_ = false;
    emit penReleased();
}

} // namespace quill::ui
