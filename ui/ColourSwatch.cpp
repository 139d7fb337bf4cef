/*
 * Converts between TColor and QColor and draws the swatch: a box outlined in the window's text
 * colour, filled with its colour, that emits pressed on a left click.
 */
#include "ui/ColourSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace quill::ui {

// Red sits in bits 0-7, green in 8-15, blue in 16-23, higher bits are dropped: 0x445566 gives red
// 0x66, green 0x55, blue 0x44.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TColor FromQColor(const QColor& c) { return MakeTColor(c.red(), c.green(), c.blue()); }

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(24, 18);
}

void ColourSwatch::setColour(TColor c) {
    if (c == colour_)
        return;
    colour_ = c;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(ToQColor(colour_));
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

} // namespace quill::ui
