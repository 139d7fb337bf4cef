/*
 * Builds the Mosaic page: size and font sliders, a three-lamp font-size light, line distance and
 * chaos sliders, then the match, style and quick-text options and the circle controls. Groups and
 * rows appear in the order they are built. The lamps are plain labels kept in leds_ for the
 * getters.
 */
#include "ui/tabs/MosaicTab.h"

#include <QLabel>
#include <QLineEdit>

namespace quill::ui {

MosaicTab::MosaicTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::Mosaic, parent) {
    SettingsGroup settings(this, c, "GroupBox2");
    settings.add({&Panel::SizeBar, &Panel::FontSizeBar});
    // The font-size light: three lamps in one place, at most one of them lit.
    auto* line = new QHBoxLayout;
    // The order red, yellow, green fixes each lamp's index in leds_ and so what ledRed, ledYellow
    // and ledGreen return.
    const std::pair<const char*, QColor> lamps[] = {
        {"LEDRed", QColor(220, 40, 40)},
        {"LEDYellow", QColor(235, 200, 40)},
        {"LEDGreen", QColor(40, 190, 60)},
    };
    int i = 0;
    for (const auto& [name, colour] : lamps) {
        auto* lamp = new QLabel(settings.box());
        lamp->setObjectName(QString::fromLatin1(name));
        lamp->setFixedSize(12, 12);
        // autoFillBackground makes the label paint its palette's Window colour, so each lamp shows
        // as a coloured 12×12 square.
        lamp->setAutoFillBackground(true);
        QPalette p = lamp->palette();
        p.setColor(QPalette::Window, colour);
        lamp->setPalette(p);
        // Only the red lamp (index 0) starts visible.
        lamp->setVisible(i == 0);
        line->addWidget(lamp);
        leds_[i++] = lamp;
    }
    line->addStretch();
    // Added here so the light sits between the font-size slider and LineDistBar. Moving this call
    // moves the light.
    settings.layout()->addLayout(line);
    settings.add({&Panel::LineDistBar, &Panel::ChaoticBar, &Panel::DynamicBar,
                  &Panel::FontChangeBar, &Panel::DynWordBox});
    SettingsGroup options(this, c, "GroupBox3");
    options.label("Label1");
    options.add({&Panel::MatchBox});
    options.label("Label6");
    options.row({&Panel::NormalBtn, &Panel::EmbossBtn, &Panel::BlendBtn});
    options.add({&Panel::RandCharBox, &Panel::WordBox, &Panel::QuickBox});
    quickEdit_ = options.edit("QuickEdit");
    SettingsGroup circle(this, c, "GroupBox21");
    circle.add({&Panel::CircBox, &Panel::CircRadBar, &Panel::CircKernBar, &Panel::CircRotBox});
    finish();
}

} // namespace quill::ui
