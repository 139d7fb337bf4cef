#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/cli/Cli.h"
#include "raster/HeadlessApplication.h"

namespace {
void onInterrupt(int) {
    quill::cli::RequestCancel();
    // A second Ctrl+C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}
} // namespace

int main(int argc, char** argv) {
    quill::HeadlessApplication app(argc, argv, QStringLiteral("quillomat"));
    std::signal(SIGINT, onInterrupt);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = quill::cli::RunCli(app.arguments(), out, err, isatty(STDERR_FILENO) == 1);
    // Everything is written and closed by now: leave without tearing down the toolkit, the
    // font caches and the workspace piece by piece, which takes longer than many a run.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
