#pragma once
// The command-line front end: fills the Panel from options and calls the same run commands as
// the main window.
#include <QStringList>
#include <QTextStream>
#include <atomic>

namespace quill::cli {

enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Runs one command line (args[0] is the program name). `progressOnTerminal`: draw a progress
// bar on stderr.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err, bool progressOnTerminal);

// Cancels the running engine as the progress window's Cancel button does, and every step of the
// command still to come; safe to call from a signal handler.
void RequestCancel();
// True once RequestCancel was called.
bool CancelRequested();

} // namespace quill::cli
