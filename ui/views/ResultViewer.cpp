/*
 * Shows a picture held in an ImagePyramid at a float scale, with offset_ as the view's top-left
 * corner in scaled-picture pixels. Each change of picture, scale, size or scroll goes through
 * clamped, which centres a short axis and otherwise keeps the view inside the picture. Painting
 * fills what lies outside the picture with the background, writes the hint over an empty view, and
 * renders only the visible rectangle into frame_ at device resolution. Left-drag and the wheel pan
 * through scrollBy. Ctrl+wheel gathers notches and emits zoomStepRequested, and relies on the
 * handler having set the new scale before it returns.
 */
#include "ui/views/ResultViewer.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/ColourSwatch.h"

namespace quill::ui {
namespace {

// One axis of the view's position: centred while the picture is shorter than the view, else
// kept within the picture.
int ClampAxis(int offset, int scaled, int view) {
    // Example: a picture 100 wide in a 300 view gives (100 - 300) / 2 = -100, so the picture
    // starts 100 pixels in from the left.
    if (scaled <= view)
        return (scaled - view) / 2;
    // Example: a picture 1000 wide in a 300 view allows offsets from 0 to 700.
    return std::clamp(offset, 0, scaled - view);
}

} // namespace

ResultViewer::ResultViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Viewer32"));
    // paintEvent fills the area outside the picture with the background and draws the picture over
    // the rest, so Qt is told not to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateCursor();
}

void ResultViewer::setImage(QImage image) {
    // Compared before the pyramid is replaced, because pyramid_.size() then reports the new
    // picture.
    const bool sameSize = !image.isNull() && image.size() == pyramid_.size();
    pyramid_ = ImagePyramid(); // the old copies go before the new ones are made
    pyramid_ = ImagePyramid(std::move(image));
    const QSize scaled = scaledSize();
    // A new size starts centred: (scaled - view) / 2 on each axis, then clamped. Example: scaled
    // 1000 in a 300 view gives 350.
    offset_ = clamped(
        sameSize ? offset_
                 : QPoint((scaled.width() - width()) / 2, (scaled.height() - height()) / 2));
    update();
}

void ResultViewer::replaceArea(QPoint at, const QImage& part) {
    pyramid_.replace(at, part);
    // The changed area in view pixels: the picture position times the scale, minus the scroll
    // offset.
    const QRectF shown(QPointF(at) * double(scale_) - QPointF(offset_),
                       QSizeF(part.size()) * double(scale_));
    // Rounded outward and widened by one pixel on each side, so that pixels only partly covered at
    // fractional edges are repainted too.
    update(shown.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void ResultViewer::setScale(float scale) {
    // Written as !(scale > 0) so that NaN is refused along with zero and negatives.
    if (!(scale > 0.0f))
        return;
    const float oldScale = scale_;
    scale_ = scale;
    // The current size is passed as the old view, so only the ratio of the scales moves the
    // offset.
    offset_ = keepCentre(size(), oldScale);
    updateCursor();
    update();
}

void ResultViewer::setBackground(TColor colour) {
    background_ = colour;
    update();
}

void ResultViewer::setScrollPosition(QPoint position) {
    // A position past the picture's edges is pulled back, so scrollBy at an edge leaves the offset
    // as it is, and the early return then skips the repaint.
    const QPoint next = clamped(position);
    if (next == offset_)
        return;
    offset_ = next;
    update();
}

QSize ResultViewer::scaledSize() const {
    const QSize size = pyramid_.size();
    if (size.isEmpty())
        return {};
    const auto scaled = [this](int length) {
        // Each side is at least one pixel, so a tiny scale never gives an empty size. Example: 3
        // pixels at 0.1 give lround(0.3) = 0, which is raised to 1.
        return std::max(1, static_cast<int>(std::lround(length * static_cast<double>(scale_))));
    };
    return {scaled(size.width()), scaled(size.height())};
}

QPoint ResultViewer::clamped(QPoint offset) const {
    const QSize scaled = scaledSize();
    return {ClampAxis(offset.x(), scaled.width(), width()),
            ClampAxis(offset.y(), scaled.height(), height())};
}

QPoint ResultViewer::keepCentre(QSize oldView, float oldScale) const {
    // An invalid old size, which Qt reports as (-1, -1) on the first resize, or a scale that is
    // not positive only clamps the current offset.
    if (!oldView.isValid() || !(oldScale > 0.0f))
        return clamped(offset_);
    // Example: offset 100, old view 400 wide, scale doubled: the centre (100 + 200) * 2 = 600,
    // minus half of a new width of 400, gives 400.
    const double ratio = static_cast<double>(scale_) / oldScale;
    const double x = (offset_.x() + oldView.width() / 2.0) * ratio - width() / 2.0;
    const double y = (offset_.y() + oldView.height() / 2.0) * ratio - height() / 2.0;
    return clamped(QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
}

void ResultViewer::updateCursor() {
    if (mouseDragging_)
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(scale_ > 1.0f ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ResultViewer::setHint(const QString& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    update();
}

void ResultViewer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The picture's rectangle in view coordinates; shown is its part inside the area to repaint.
    const QRect picture(-offset_, scaledSize());
    const QRect shown = picture & event->rect();
    const QColor back = ToQColor(background_);
    // Only the part outside the picture gets the background, so the picture's area is not painted
    // twice.
    for (const QRect& r : QRegion(event->rect()).subtracted(shown))
        painter.fillRect(r, back);
    if (pyramid_.picture().isNull() && !hint_.isEmpty()) {
        // Dark or light text, whichever reads on the background.
        painter.setPen(qGray(back.rgb()) < 128 ? Qt::white : Qt::black);
        const int margin = width() / 8;
        painter.drawText(rect().adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         hint_);
    }
    if (shown.isEmpty())
        return;
    // Drawn at the screen's own resolution: the picture's pixels, not the view's, are scaled.
    const qreal ratio = devicePixelRatioF();
    // frame_ is kept between paints and made anew only when the visible part changes size, which a
    // pan over a picture larger than the view does not do.
    const QSize deviceSize = (QSizeF(shown.size()) * ratio).toSize();
    if (frame_.size() != deviceSize)
        frame_ = QImage(deviceSize, QImage::Format_RGB32);
    if (frame_.isNull())
        return;
    // Rendered at scale times the device ratio, starting at the visible part's top-left in
    // scaled-picture device pixels.
    pyramid_.render(frame_, (shown.topLeft() + offset_) * ratio, scale_ * ratio);
    // Marked with the ratio so that drawImage places it at its logical size.
    frame_.setDevicePixelRatio(ratio);
    painter.drawImage(shown.topLeft(), frame_);
}

void ResultViewer::resizeEvent(QResizeEvent* event) {
    // width() and height() already give the new size here, while oldSize() gives the one the
    // offset was computed for.
    offset_ = keepCentre(event->oldSize(), scale_);
    QWidget::resizeEvent(event);
}

void ResultViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons are ignored so that they pass on to the parent.
        event->ignore();
        return;
    }
    oldMousePos_ = event->position().toPoint();
    mouseDragging_ = true;
    updateCursor();
}

void ResultViewer::mouseMoveEvent(QMouseEvent* event) {
    if (!mouseDragging_) {
        event->ignore();
        return;
    }
    // The picture follows the mouse.
    const QPoint pos = event->position().toPoint();
    // Dragging right scrolls left: the offset changes by the old position minus the new one.
    scrollBy(oldMousePos_ - pos);
    oldMousePos_ = pos;
}

void ResultViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouseDragging_) {
        event->ignore();
        return;
    }
    mouseDragging_ = false;
    updateCursor();
}

void ResultViewer::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // Only the wheel's turn zooms: a sideways swipe on a trackpad does not.
        const int steps = zoomNotches_.add(event->angleDelta().y());
        if (steps == 0)
            return;
        // The picture point under the pointer stays under it at the new scale.
        const QPointF at = event->position();
        // The picture point under the pointer at the old scale. After the signal the scale is new,
        // and point * scale - pointer keeps that point under it. Example: pointer 100, offset 300,
        // scale 1 gives point 400; at scale 2 the offset becomes 800 - 100 = 700.
        const QPointF picturePoint = (at + QPointF(offset_)) / double(scale_);
        emit zoomStepRequested(steps);
        const QPointF next = picturePoint * double(scale_) - at;
        setScrollPosition(QPoint(int(std::lround(next.x())), int(std::lround(next.y()))));
        return;
    }
    QPoint delta = event->pixelDelta();
    if (delta.isNull())
        delta = event->angleDelta() / 2; // 60 view pixels a notch
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPoint(delta.y(), delta.x());
    // Negated: the wheel turned away from the user gives a positive delta and shows the part
    // above.
    scrollBy(-delta);
}

} // namespace quill::ui
