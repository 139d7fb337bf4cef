#pragma once
// The Tools tab: the work font, the colours, the colour correction and the textures.
#include "ui/tabs/SettingsGroup.h"

class QLabel;
class QPushButton;

namespace quill::ui {

class ToolsTab : public TabPage {
    Q_OBJECT

  public:
    ToolsTab(ControlWidgets& controls, QWidget* parent);

    QPushButton* fontButton() const { return font_; }
    QLabel* fontLabel() const { return fontLabel_; }
    // The background colour with the HTML text colour on it.
    QLabel* backPanel() const { return back_; }
    QPushButton* resetCorrectionButton() const { return reset_; }
    QLabel* texturePreview() const { return texture_; }
    QPushButton* applyTextureButton() const { return apply_; }

  private:
    QPushButton* font_ = nullptr;
    QLabel* fontLabel_ = nullptr;
    QLabel* back_ = nullptr;
    QPushButton* reset_ = nullptr;
    QLabel* texture_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace quill::ui
