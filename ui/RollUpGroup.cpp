/*
 * A group box whose title toggles between showing and hiding its body widget. setRolledUp is the
 * one place the state changes; mouse clicks, the Space key and the painted arrow all call or read
 * it. Contents go in body_, which the group's zero-margin layout holds, so hiding body_ leaves
 * only the frame and the title.
 */
#include "ui/RollUpGroup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

namespace quill::ui {

namespace {
constexpr int kArrowSize = 7;
constexpr int kArrowGap = 6;
} // namespace

RollUpGroup::RollUpGroup(QWidget* parent) : QGroupBox(parent), body_(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    // Tab focus is what lets Space reach keyPressEvent.
    setFocusPolicy(Qt::TabFocus);
}

void RollUpGroup::setRolledUp(bool rolledUp) {
    // An unchanged state returns early, so rolledUpChanged fires only on a real change.
    if (rolledUp == rolledUp_)
        return;
    rolledUp_ = rolledUp;
    body_->setVisible(!rolledUp);
    update();
    emit rolledUpChanged(rolledUp);
}

QRect RollUpGroup::titleRect() const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    // The arrow beside the title belongs to it.
    return label.adjusted(0, 0, kArrowGap + kArrowSize + 2, 0);
}

void RollUpGroup::mousePressEvent(QMouseEvent* event) {
    // Only a left click inside the widened title area toggles; any other press goes to the group
    // box.
    if (event->button() == Qt::LeftButton && titleRect().contains(event->position().toPoint())) {
        setRolledUp(!rolledUp_);
        event->accept();
        return;
    }
    QGroupBox::mousePressEvent(event);
}

void RollUpGroup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        setRolledUp(!rolledUp_);
        return;
    }
    QGroupBox::keyPressEvent(event);
}

// The group as the style draws it, with a small arrow after the title: pointing down while the
// group is open, right while it is rolled up.
void RollUpGroup::paintEvent(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
    const QRect title = titleRect();
    const int x = title.right() - kArrowSize;
    const int y = title.center().y();
    // With kArrowSize 7, h is 3: rolled up draws a right-pointing triangle (x+1, y-3), (x+5, y),
    // (x+1, y+3); open draws a down-pointing one (x, y-2), (x+6, y-2), (x+3, y+2).
    const int h = kArrowSize / 2;
    QPainterPath arrow;
    if (rolledUp_) {
        arrow.moveTo(x + 1, y - h);
        arrow.lineTo(x + 1 + h + 1, y);
        arrow.lineTo(x + 1, y + h);
    } else {
        arrow.moveTo(x, y - h / 2 - 1);
        arrow.lineTo(x + kArrowSize - 1, y - h / 2 - 1);
        arrow.lineTo(x + (kArrowSize - 1) / 2, y + h / 2 + 1);
    }
    arrow.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The WindowText colour makes the arrow follow the current skin.
    painter.fillPath(arrow, palette().color(QPalette::WindowText));
}

} // namespace quill::ui
