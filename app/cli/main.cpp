#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "app/cli/Cli.h"

namespace {
QtMessageHandler defaultHandler = nullptr;

// The offscreen platform complains about a missing runtime folder that the command line never
// uses; keep the terminal for messages that matter.
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (defaultHandler)
        defaultHandler(type, ctx, msg);
}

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
    defaultHandler = qInstallMessageHandler(quietHandler);
    // Our options are ours alone: the toolkit must not take "--style" and the like for itself.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QGuiApplication::setApplicationName("quillomat");
    std::signal(SIGINT, onInterrupt);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return quill::cli::RunCli(args, out, err, isatty(STDERR_FILENO) == 1);
}
