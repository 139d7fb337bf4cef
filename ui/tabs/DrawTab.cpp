/*
 * Builds the Draw page: font size, the draw-lines label, pen and cut-off sliders, the sign edit
 * and its Clear button in GroupBox12, then the layer boxes and transparency in GroupBox10.
 */
#include "ui/tabs/DrawTab.h"

namespace quill::ui {

DrawTab::DrawTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::Draw, parent) {
    SettingsGroup size(this, c, "GroupBox12");
    size.add({&Panel::FontSizeBar5});
    drawLines_ = size.label("DrawLinesLbl");
    size.add({&Panel::PenThickBar, &Panel::CutOffBar2});
    signEdit_ = size.edit("SignEdit");
    clear_ = size.button("ClearDrawBtn");
    SettingsGroup layers(this, c, "GroupBox10");
    layers.add(
        {&Panel::DrawLayerBox, &Panel::TextLayerBox, &Panel::GridLayerBox, &Panel::DrawTransBar});
    finish();
}

} // namespace quill::ui
