#pragma once
// The Mosaic tab: the mosaic's size and font with the size light, its options and the circle.
#include "ui/tabs/SettingsGroup.h"

class QLabel;
class QLineEdit;

namespace quill::ui {

class MosaicTab : public TabPage {
    Q_OBJECT

  public:
    MosaicTab(ControlWidgets& controls, QWidget* parent);

    QLineEdit* quickEdit() const { return quickEdit_; }
    // The font-size light's lamps: red, yellow, green.
    QLabel* ledRed() const { return leds_[0]; }
    QLabel* ledYellow() const { return leds_[1]; }
    QLabel* ledGreen() const { return leds_[2]; }

  private:
    QLineEdit* quickEdit_ = nullptr;
    QLabel* leds_[3] = {};
};

} // namespace quill::ui
