/*
 * Builds tab pages. A TabPage is a scroll area whose content widget stacks groups in a vertical
 * layout. Each SettingsGroup built on a page creates a RollUpGroup inside that content, registers
 * it with groups(), appends it to the page layout, and then fills the group's body in the order
 * add, row and widget are called. finish() appends a stretch and must come after the last group.
 */
#include "ui/tabs/SettingsGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quill::ui {

TabPage::TabPage(TabId id, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QString::fromLatin1(ModeTabOf(id).page));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget(this);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    setWidget(content_);
}

// The cast relies on the constructor having given content_ a QVBoxLayout.
void TabPage::finish() { static_cast<QVBoxLayout*>(content_->layout())->addStretch(); }

// A SettingsGroup is only a builder. The widgets it makes have box_ as their Qt parent and outlive
// it.
SettingsGroup::SettingsGroup(TabPage* page, ControlWidgets& controls, const char* name)
    : controls_(controls), box_(new RollUpGroup(page->content())),
      layout_(new QVBoxLayout(box_->body())) {
    box_->setObjectName(QString::fromLatin1(name));
    page->addGroup(box_);
    layout_->setSpacing(3);
    layout_->setContentsMargins(8, 6, 8, 6);
    page->content()->layout()->addWidget(box_);
}

SettingsGroup& SettingsGroup::add(std::initializer_list<int Panel::*> members) {
    for (int Panel::*member : members) {
        QWidget* w = controls_.make(member, box_);
        // A control gets a value label above it only when ControlWidgets returns one for it.
        // Otherwise the control stands alone.
        if (QLabel* label = controls_.label(ControlOf(member)))
            layout_->addWidget(label);
        layout_->addWidget(w);
    }
    return *this;
}

SettingsGroup& SettingsGroup::row(std::initializer_list<int Panel::*> members) {
    auto* line = new QHBoxLayout;
    // Unlike add, no value labels are placed, and the stretch keeps the row's controls at its
    // left.
    for (int Panel::*member : members)
        line->addWidget(controls_.make(member, box_));
    line->addStretch();
    layout_->addLayout(line);
    return *this;
}

QLabel* SettingsGroup::label(const char* name) { return widget<QLabel>(name); }

QPushButton* SettingsGroup::button(const char* name) { return widget<QPushButton>(name); }

QLineEdit* SettingsGroup::edit(const char* name) { return widget<QLineEdit>(name); }

// Built on label, so the preview is also appended to the group in call order.
QLabel* SettingsGroup::preview(const char* name, int w, int h) {
    QLabel* view = label(name);
    view->setFixedSize(w, h);
    view->setAlignment(Qt::AlignCenter);
    view->setFrameShape(QFrame::StyledPanel);
    return view;
}

} // namespace quill::ui
