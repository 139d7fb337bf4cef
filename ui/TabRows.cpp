/*
 * Replaces a tab widget's bar with a grid of checkable tool buttons, one per tab, each with its
 * tab index as button id. Clicks go to setCurrentIndex, and currentChanged checks the matching
 * button in turn. sync lays out only the shown tabs in rows of kPerRow. The buttons are made once,
 * here, so sync needs a button for every tab index the widget had at construction.
 */
#include "ui/TabRows.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace quill::ui {

TabRows::TabRows(QTabWidget& tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), group_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("TabRows"));
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(2);
    group_->setExclusive(true);
    // A point smaller than the window's font: four captions such as "Werkzeuge" fit a row.
    if (QFont small = font(); small.pointSizeF() > 6) {
        small.setPointSizeF(small.pointSizeF() - 1);
        setFont(small);
    }
    for (int i = 0; i < tabs_.count(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("TabButton%1").arg(i));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFocusPolicy(Qt::TabFocus);
        group_->addButton(button, i);
    }
    tabs_.tabBar()->hide();
    // idClicked passes the tab index, because each button was added with its index as id.
    connect(group_, &QButtonGroup::idClicked, &tabs_, &QTabWidget::setCurrentIndex);
    connect(&tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (QAbstractButton* button = group_->button(index))
            button->setChecked(true);
    });
    sync();
}

void TabRows::sync() {
    for (QAbstractButton* button : group_->buttons())
        grid_->removeWidget(button);
    int place = 0;
    for (int i = 0; i < tabs_.count(); ++i) {
        QAbstractButton* button = group_->button(i);
        // The tab's caption, padding and all: a mnemonic mark in it works on the button too.
        button->setText(tabs_.tabText(i).trimmed());
        const bool shown = tabs_.isTabVisible(i);
        button->setVisible(shown);
        if (shown) {
            grid_->addWidget(button, place / kPerRow, place % kPerRow);
            ++place;
        }
    }
    // With no tab shown, the whole widget hides.
    setVisible(place > 0);
    if (QAbstractButton* current = group_->button(tabs_.currentIndex()))
        current->setChecked(true);
}

} // namespace quill::ui
