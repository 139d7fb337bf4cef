#include "ui/PencilCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quill::ui {

QCursor PencilCursor() {
    // Drawn rather than loaded: a 32 x 32 pencil lying from the lower left (its tip) to the
    // upper right, outlined so that it shows on light and dark pictures alike.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(1, 30);
    p.rotate(-45);
    const QPen outline(QColor(30, 30, 30), 1.2);
    p.setPen(outline);
    // The sharpened wood with its lead, the body, the band and the eraser.
    QPainterPath tip;
    tip.moveTo(0, 0);
    tip.lineTo(9, -4);
    tip.lineTo(9, 4);
    tip.closeSubpath();
    p.setBrush(QColor(236, 205, 160));
    p.drawPath(tip);
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(3.5, -1.6), QPointF(3.5, 1.6)}));
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(9, -4, 23, 8));
    p.setBrush(QColor(170, 170, 175));
    p.drawRect(QRectF(32, -4, 4, 8));
    p.setBrush(QColor(235, 120, 130));
    p.drawRoundedRect(QRectF(36, -4, 5, 8), 1.5, 1.5);
    p.end();
    return QCursor(pixmap, 1, 30);
}

QCursor EraserCursor() {
    // A block eraser tilted the same way, its lower left corner the hot spot.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(3, 28);
    p.rotate(-45);
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(0, -6, 10, 12), 1.5, 1.5);
    p.setBrush(QColor(70, 110, 200));
    p.drawRoundedRect(QRectF(10, -6, 22, 12), 1.5, 1.5);
    p.end();
    return QCursor(pixmap, 2, 29);
}

} // namespace quill::ui
