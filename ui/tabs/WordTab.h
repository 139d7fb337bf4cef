#pragma once
// The Word tab: the word art's size and font, and its tuning view with its sliders.
#include "ui/tabs/SettingsGroup.h"

class QLabel;

namespace quill::ui {

class WordTab : public TabPage {
    Q_OBJECT

  public:
    WordTab(ControlWidgets& controls, QWidget* parent);

    QLabel* tuningView() const { return tuning_; }

  private:
    QLabel* tuning_ = nullptr;
};

} // namespace quill::ui
