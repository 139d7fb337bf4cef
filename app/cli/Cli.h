#pragma once
// The command-line front end: fills the Panel from options and calls the same run commands as
// the main window.
#include <QStringList>
#include <QTextStream>
#include <atomic>

namespace quill::cli {

// 0: done. 1: failed, and no file was replaced. 2: a usage error, nothing was written.
// 3: a partial result was written because the input broke off (a damaged movie). 130 (128 +
// SIGINT, as shells report a program ended by Ctrl+C): Ctrl+C cancelled the run and its
// partial result was written.
enum ExitCode {
    kExitOk = 0,
    kExitFailure = 1,
    kExitUsage = 2,
    kExitPartial = 3,
    kExitCancelled = 130
};

// Runs one command line (args[0] is the program name). `progressOnTerminal`: draw a progress
// bar on stderr.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err, bool progressOnTerminal);

// Cancels the running engine as the progress window's Cancel button does, and every step of the
// command still to come; safe to call from a signal handler. False when no command is going.
bool RequestCancel();
// True once RequestCancel was called.
bool CancelRequested();

} // namespace quill::cli
