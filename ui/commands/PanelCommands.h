#pragma once
// The commands of the tabs' own buttons: the font dialog, a colour swatch's dialog, the reset of
// the colour correction, laying the texture under the result, and Clear on the Crazy and Draw
// tabs. Each changes the work through the document and reports a failure naming the file.
#include <functional>

#include "ui/Dialogs.h"
#include "ui/Document.h"

class QWidget;

namespace quill::ui {

class PanelCommands {
  public:
    // `activated` runs after each of the window's own dialogs (the activation steps).
    PanelCommands(Document& doc, Dialogs& dialogs, QWidget* parent,
                  std::function<void()> activated);

    void SetFont();
    void ColorMouseDown(const ControlSpec& shape);
    void resetCorrection();
    void applyTexture();
    void clearCrazyPainting() { doc_.clearCrazyPainting(); }
    void clearDrawnLines() { doc_.clearDrawnLines(); }

  private:
    Document& doc_;
    Dialogs& dialogs_;
    QWidget* parent_;
    std::function<void()> activated_;
};

} // namespace quill::ui
