#include "ui/Report.h"

#include <cstdio>

#include "raster/ControlText.h"

namespace quill::ui {

namespace {
void Report(Dialogs& dialogs, QWidget* parent, const QString& message, MessageKind kind) {
    // The terminal gets the user's own words (file names) with their control characters escaped.
    std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(EscapeControls(message, true)));
    dialogs.message(parent, QStringLiteral("Quillomat Pro 4"), message, kind);
}
} // namespace

void ReportError(Dialogs& dialogs, QWidget* parent, const QString& message) {
    Report(dialogs, parent, message, MessageKind::Error);
}

void ReportRefusal(Dialogs& dialogs, QWidget* parent, const QString& message) {
    Report(dialogs, parent, message, MessageKind::Warning);
}

} // namespace quill::ui
