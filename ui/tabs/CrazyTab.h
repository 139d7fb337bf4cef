#pragma once
// The Crazy tab: the pen's font and text, the colour source, the automation, shade and kerning.
#include "ui/tabs/SettingsGroup.h"

class QLineEdit;
class QPushButton;

namespace quill::ui {

class CrazyTab : public TabPage {
    Q_OBJECT

  public:
    CrazyTab(ControlWidgets& controls, QWidget* parent);

    QLineEdit* wordEdit() const { return wordEdit_; }
    QPushButton* clearButton() const { return clear_; }

  private:
    QLineEdit* wordEdit_ = nullptr;
    QPushButton* clear_ = nullptr;
};

} // namespace quill::ui
