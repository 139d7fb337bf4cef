/*
 * Builds the Word page in one group: size and font sliders, a 94×95 tuning view, then the
 * contrast, threshold, density and line-distance sliders.
 */
#include "ui/tabs/WordTab.h"

namespace quill::ui {

WordTab::WordTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::Word, parent) {
    SettingsGroup word(this, c, "GroupBox6");
    word.add({&Panel::SizeBar3, &Panel::FontSizeBar3, &Panel::FontChangeBar2});
    tuning_ = word.preview("WordArtVw", 94, 95);
    word.add(
        {&Panel::ContrastBar2, &Panel::ThresholdBar, &Panel::DensityBar, &Panel::LineDistBar2});
    finish();
}

} // namespace quill::ui
