/*
 * Builds the Tools page from four groups in order: the font button and label, the colour swatches
 * with the background panel, the colour-correction sliders with a reset button, and the texture
 * controls with their preview and apply button.
 */
#include "ui/tabs/ToolsTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quill::ui {

ToolsTab::ToolsTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::Tools, parent) {
    SettingsGroup font(this, c, "GroupBox1");
    font_ = font.button("BitBtn3");
    fontLabel_ = font.label("FontLbl");
    SettingsGroup colours(this, c, "GroupBox5");
    // Each pair names a swatch's label and its table control. The grid puts the label in column 0
    // and the control in column 1, one row per pair.
    const std::pair<const char*, int Panel::*> swatches[] = {
        {"Label64", &Panel::HTMLShape},
        {"Label5", &Panel::BackShape},
        {"Label21", &Panel::WorkShape},
        {"Label65", &Panel::ShadShape},
    };
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [labelName, member] : swatches) {
        auto* label = new QLabel(colours.box());
        label->setObjectName(QString::fromLatin1(labelName));
        grid->addWidget(label, row, 0);
        grid->addWidget(c.make(member, colours.box()), row, 1);
        ++row;
    }
    colours.layout()->addLayout(grid);
    back_ = colours.label("BackPanel");
    // Without autoFillBackground the label would not paint its palette's background colour.
    back_->setAutoFillBackground(true);
    back_->setAlignment(Qt::AlignCenter);
    back_->setFrameShape(QFrame::StyledPanel);
    // A minimum height keeps the panel visible when it holds no text.
    back_->setMinimumHeight(28);
    SettingsGroup correction(this, c, "GroupBox17");
    correction.add({&Panel::BrightnessBar, &Panel::ContrastBar, &Panel::SaturationBar});
    reset_ = correction.button("PreResetBtn");
    SettingsGroup textures(this, c, "GroupBox20");
    textures.label("Label74");
    textures.add({&Panel::TextureBox, &Panel::BlackWhiteBox});
    textures.add({&Panel::TextureTransBar, &Panel::TextureSizeBar});
    texture_ = textures.preview("TextureImg", 120, 90);
    apply_ = textures.button("SpeedButton1");
    finish();
}

} // namespace quill::ui
