#include "raster/HeadlessApplication.h"

#include "raster/Fonts.h"

namespace quill {

namespace {
QtMessageHandler defaultHandler = nullptr;

// The offscreen platform complains about a missing runtime folder that these tools never use;
// keep the terminal for messages that matter.
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (defaultHandler)
        defaultHandler(type, ctx, msg);
}
} // namespace

HeadlessApplication::HeadlessApplication(int argc, char** argv, const QString& name) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    for (int i = 0; i < argc; ++i)
        args_ << QString::fromLocal8Bit(argv[i]);
    app_ = std::make_unique<QGuiApplication>(qtArgc_, argv);
    QGuiApplication::setApplicationName(name);
    InstallFontSubstitutions();
}

HeadlessApplication::~HeadlessApplication() = default;

} // namespace quill
