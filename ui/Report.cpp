#include "ui/Report.h"

#include <cstdio>

#include "raster/ControlText.h"

namespace quill::ui {

void ReportError(Dialogs& dialogs, QWidget* parent, const QString& message) {
    // The terminal gets the user's own words (file names) with their control characters escaped.
    std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(EscapeControls(message, true)));
    dialogs.message(parent, QStringLiteral("Quillomat Pro 4"), message, MessageKind::Error);
}

} // namespace quill::ui
