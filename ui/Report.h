#pragma once
// How the window's handlers report a failure: a message box that names the file and the problem,
// also written to standard error for bug reports and for runs without anyone at the screen. A
// handler's work runs guarded, so that no exception leaves it.
#include <QString>
#include <exception>

#include "ui/Dialogs.h"

class QWidget;

namespace quill::ui {

// A failure: the error icon.
void ReportError(Dialogs& dialogs, QWidget* parent, const QString& message);
// A command that cannot act now (nothing to print yet, no movie open): the warning icon.
void ReportRefusal(Dialogs& dialogs, QWidget* parent, const QString& message);

template <typename F> void Guarded(Dialogs& dialogs, QWidget* parent, F&& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        ReportError(dialogs, parent, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportError(dialogs, parent, QStringLiteral("unexpected error"));
    }
}

} // namespace quill::ui
