/*
 * The panel buttons open a dialog seeded from the work's current value and run activated_ whether
 * or not the user chose. Only a choice changes the work through the Document. The correction reset
 * and the texture act at once, with the texture refused while busy.
 */
#include "ui/commands/PanelCommands.h"

#include "ui/ColourSwatch.h"
#include "ui/Report.h"

namespace quill::ui {

PanelCommands::PanelCommands(Document& doc, Dialogs& dialogs, QWidget* parent,
                             std::function<void()> activated)
    : doc_(doc), dialogs_(dialogs), parent_(parent), activated_(std::move(activated)) {}

void PanelCommands::SetFont() {
    const std::optional<QFont> chosen =
        dialogs_.font(parent_, doc_.ws().FontDlg.toQFont(true), QStringLiteral("Font"));
    activated_();
    if (chosen)
        doc_.setFont(*chosen);
}

void PanelCommands::ColorMouseDown(const ControlSpec& shape) {
    const std::optional<QColor> chosen = dialogs_.colour(
        parent_, ToQColor(TColor(GetControl(doc_.shown(), shape))), QStringLiteral("Set color"));
    activated_();
    if (chosen)
        doc_.pickColour(shape, FromQColor(*chosen));
}

void PanelCommands::resetCorrection() {
    // Each of the three bars goes back to 0 through the document's own setter.
    doc_.setControl(&Panel::BrightnessBar, 0);
    doc_.setControl(&Panel::ContrastBar, 0);
    doc_.setControl(&Panel::SaturationBar, 0);
}

void PanelCommands::applyTexture() {
    if (doc_.busy())
        return;
    // The texture's error message is shown; an empty one means it was applied.
    if (QString error = doc_.applyTexture(); !error.isEmpty())
        ReportError(dialogs_, parent_, error);
}

} // namespace quill::ui
