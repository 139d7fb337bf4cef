#pragma once
// The ASCII tab: the size, font and coverage of the ASCII art and its outputs.
#include "ui/tabs/SettingsGroup.h"

class QLabel;

namespace quill::ui {

class AsciiTab : public TabPage {
    Q_OBJECT

  public:
    AsciiTab(ControlWidgets& controls, QWidget* parent);

    QLabel* charsLineLabel() const { return charsLine_; }

  private:
    QLabel* charsLine_ = nullptr;
};

} // namespace quill::ui
