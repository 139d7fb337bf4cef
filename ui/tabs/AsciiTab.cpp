/*
 * Builds the ASCII page from two roll-up groups: size and font sliders, the chars-per-line label
 * and coverage sliders in GroupBox4, then the output check boxes in GroupBox16. Each group shows
 * its rows in call order.
 */
#include "ui/tabs/AsciiTab.h"

namespace quill::ui {

AsciiTab::AsciiTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::ASCII, parent) {
    SettingsGroup settings(this, c, "GroupBox4");
    settings.add({&Panel::SizeBar2, &Panel::FontSizeBar2});
    charsLine_ = settings.label("CharsLineLbl");
    settings.add({&Panel::CoverBar, &Panel::VarianceBar, &Panel::CutOffBar});
    SettingsGroup options(this, c, "GroupBox16");
    options.add({&Panel::BlokBox, &Panel::TypeWriterBox, &Panel::BWHTMLBox, &Panel::NoteBox,
                 &Panel::HTMLBox});
    finish();
}

} // namespace quill::ui
