/*
 * Builds the Text page in one group: the text edit, the character choice and its edit, the macro
 * and micro font controls, bold and italic on one row, the view box and two result buttons.
 */
#include "ui/tabs/TextTab.h"

#include <QLineEdit>
#include <QPushButton>

namespace quill::ui {

TextTab::TextTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::Text, parent) {
    SettingsGroup text(this, c, "GroupBox11");
    text.label("Label56");
    asciiText_ = text.edit("ASCIIText");
    text.add({&Panel::OwnChrRadio, &Panel::UseXChrRadio});
    charEdit_ = text.edit("CharEdit");
    // At most 8 characters can be typed into the character edit.
    charEdit_->setMaxLength(8);
    text.label("Label57");
    text.add({&Panel::MacroBox, &Panel::MacroSizeBar});
    text.label("Label60");
    text.add({&Panel::MicroBox, &Panel::MicroSizeBar});
    text.row({&Panel::BoldBox, &Panel::ItalicBox});
    text.add({&Panel::ASCIIVwBox});
    // The two buttons share one row, so they are made here rather than by button(), which would
    // stack them.
    auto* buttons = new QHBoxLayout;
    notePad_ = new QPushButton(text.box());
    notePad_->setObjectName(QStringLiteral("NotePadBtn"));
    browser_ = new QPushButton(text.box());
    browser_->setObjectName(QStringLiteral("BrowserBtn"));
    buttons->addWidget(notePad_);
    buttons->addWidget(browser_);
    text.layout()->addLayout(buttons);
    finish();
}

} // namespace quill::ui
