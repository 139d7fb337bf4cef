#pragma once
// The Draw tab: the grid's font size, the pen, the sign set and the layers shown.
#include "ui/tabs/SettingsGroup.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quill::ui {

class DrawTab : public TabPage {
    Q_OBJECT

  public:
    DrawTab(ControlWidgets& controls, QWidget* parent);

    QLabel* drawLinesLabel() const { return drawLines_; }
    QLineEdit* signEdit() const { return signEdit_; }
    QPushButton* clearButton() const { return clear_; }

  private:
    QLabel* drawLines_ = nullptr;
    QLineEdit* signEdit_ = nullptr;
    QPushButton* clear_ = nullptr;
};

} // namespace quill::ui
