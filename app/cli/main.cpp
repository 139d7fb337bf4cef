#include <csignal>
#include <cstdio>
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
    return quill::cli::RunCli(app.arguments(), out, err, isatty(STDERR_FILENO) == 1);
}
