#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "app/cli/Cli.h"

namespace {
void onInterrupt(int) {
    quill::cli::RequestCancel();
    // A second Ctrl+C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}
} // namespace

int main(int argc, char** argv) {
    // The command line never shows a window: render with the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("quillomat");
    std::signal(SIGINT, onInterrupt);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return quill::cli::RunCli(QGuiApplication::arguments(), out, err, isatty(STDERR_FILENO) == 1);
}
