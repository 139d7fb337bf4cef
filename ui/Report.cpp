#include "ui/Report.h"

#include <cstdio>

namespace quill::ui {

void ReportError(Dialogs& dialogs, QWidget* parent, const QString& message) {
    std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(message));
    dialogs.message(parent, QStringLiteral("Quillomat Pro 4"), message, MessageKind::Error);
}

} // namespace quill::ui
