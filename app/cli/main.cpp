#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QFile>

#include "app/cli/Cli.h"
#include "app/cli/TerminalText.h"
#include "raster/HeadlessApplication.h"
#include "raster/PendingFiles.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void endBySignal(int signal) {
    // Only async-signal-safe calls: the files being written are unlinked by their pre-built
    // names, and the signal is raised again with its default action, so that the program ends
    // as the signal asked and its parent sees which one.
    quill::RemovePendingFiles();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

void onSignal(int signal) {
    // The first Ctrl+C during a run cancels it and the partial result is written; any other
    // (a second Ctrl+C, SIGTERM, SIGHUP, a closed pipe) ends the program at once.
    if (signal == SIGINT && !interrupted) {
        interrupted = 1;
        if (quill::cli::RequestCancel())
            return;
    }
    endBySignal(signal);
}

void handleSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&action.sa_mask, s);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaction(s, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    handleSignals();
    quill::HeadlessApplication app(argc, argv, QStringLiteral("quillomat"));
    QTextStream out(stdout);
    QFile errFile;
    errFile.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    quill::cli::ControlEscapingDevice errDevice(errFile);
    QTextStream err(&errDevice);
    const int code = quill::cli::RunCli(app.arguments(), out, err, isatty(STDERR_FILENO) == 1);
    // Everything is written and closed by now: leave without tearing down the toolkit, the
    // font caches and the workspace piece by piece, which takes longer than many a run.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
