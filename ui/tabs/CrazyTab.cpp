/*
 * Builds the Crazy page from five roll-up groups in order: font sliders with the word edit and its
 * Clear button, the colour source with its HSV controls on one row, the automation sliders, the
 * shade controls and kerning. Each page-owned widget is kept for its typed getter.
 */
#include "ui/tabs/CrazyTab.h"

namespace quill::ui {

CrazyTab::CrazyTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::Crazy, parent) {
    SettingsGroup font(this, c, "GroupBox8");
    font.add({&Panel::FontSizeBar4, &Panel::SizeVariationBar, &Panel::FontAngleBar,
              &Panel::AngleVariationBar, &Panel::FontChangeBar3});
    wordEdit_ = font.edit("WordEdit");
    clear_ = font.button("ClearBtn");
    SettingsGroup source(this, c, "GroupBox7");
    source.add({&Panel::RB1, &Panel::RB2, &Panel::RB3});
    // row places the three HSV controls side by side, with no value labels.
    source.row({&Panel::HSVHue, &Panel::HSVSat, &Panel::HSVVal});
    SettingsGroup automation(this, c, "GroupBox0");
    automation.add({&Panel::AmountBar});
    automation.label("Label34");
    automation.add({&Panel::FilterBox, &Panel::IntensityBar, &Panel::LumLimitBar,
                    &Panel::SatLimitBar, &Panel::InvertBox, &Panel::SensitivityBar});
    SettingsGroup shade(this, c, "GroupBox24");
    shade.add({&Panel::CBShade, &Panel::ShadeAngleBar, &Panel::ShadeSizeBar});
    SettingsGroup advanced(this, c, "GroupBox25");
    advanced.add({&Panel::KernBar, &Panel::CBKern});
    // finish appends the closing stretch after all groups, so it must be the constructor's last
    // call.
    finish();
}

} // namespace quill::ui
