#pragma once
// The Text tab: the text to write large, its characters, the two fonts and the result files.
#include "ui/tabs/SettingsGroup.h"

class QLineEdit;
class QPushButton;

namespace quill::ui {

class TextTab : public TabPage {
    Q_OBJECT

  public:
    TextTab(ControlWidgets& controls, QWidget* parent);

    QLineEdit* asciiText() const { return asciiText_; }
    QLineEdit* charEdit() const { return charEdit_; }
    QPushButton* notePadButton() const { return notePad_; }
    QPushButton* browserButton() const { return browser_; }

  private:
    QLineEdit* asciiText_ = nullptr;
    QLineEdit* charEdit_ = nullptr;
    QPushButton* notePad_ = nullptr;
    QPushButton* browser_ = nullptr;
};

} // namespace quill::ui
