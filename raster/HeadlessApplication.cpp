#include "raster/HeadlessApplication.h"

#include "raster/Fonts.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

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

namespace {
// Every run allocates, fills and frees pictures of tens of megabytes; where page faults are
// expensive (virtual machines) faulting them in page by page costs more than the drawing.
// Huge pages cut that several times over, but the allocator reads this setting only when a
// process starts: start once more with it set. Nothing has been initialised yet at this point.
void restartWithHugePages(char** argv) {
    const char* current = std::getenv("GLIBC_TUNABLES");
    if (current && std::strstr(current, "glibc.malloc.hugetlb"))
        return;
    if (std::getenv("QUILL_NO_RESTART"))
        return;
    std::string tunables = "glibc.malloc.hugetlb=1";
    if (current && *current)
        tunables = std::string(current) + ":" + tunables;
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    execv("/proc/self/exe", argv);
    // Could not start again: go on as we are.
    unsetenv("GLIBC_TUNABLES");
    if (current)
        setenv("GLIBC_TUNABLES", current, 1);
}
} // namespace

HeadlessApplication::HeadlessApplication(int argc, char** argv, const QString& name,
                                         bool largePictures, bool deferToolkit) {
    if (largePictures)
        restartWithHugePages(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    for (int i = 0; i < argc; ++i)
        args_ << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(name);
    argv_ = argv;
    if (deferToolkit)
        SetFontSystemStarter([this] { start(); });
    else
        start();
}

void HeadlessApplication::start() {
    if (app_)
        return;
    app_ = std::make_unique<QGuiApplication>(qtArgc_, argv_);
    QGuiApplication::setApplicationName(QCoreApplication::applicationName());
    InstallFontSubstitutions();
}

HeadlessApplication::~HeadlessApplication() { SetFontSystemStarter({}); }

} // namespace quill
