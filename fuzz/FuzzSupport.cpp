/*
 * Shared setup for the fuzz targets. The first call to EnsureApplication starts an offscreen
 * QGuiApplication once per process and closes it at exit. PrepareWorkspace copies English texts
 * that are loaded only once. WriteInput writes each input over the same file in a temporary folder
 * belonging to this process.
 */
#include "fuzz/FuzzSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

#include "persist/LanguageFile.h"
#include "raster/Fonts.h"

namespace quill::fuzz {

namespace {
// Kept so the exit handler can delete it.
QGuiApplication* application = nullptr;
} // namespace

void EnsureApplication() {
    static const bool started = [] {
        // A platform already set in the environment is left as it is.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The readers must not touch the user's settings or folders.
        QStandardPaths::setTestModeEnabled(true);
        // Static because QGuiApplication requires argc and argv to outlive it.
        static int argc = 1;
        static char name[] = "quill_fuzz";
        static char* argv[] = {name, nullptr};
        application = new QGuiApplication(argc, argv);
        InstallFontSubstitutions();
        // Closed before the leak check at exit, which would otherwise report the font
        // configuration's caches.
        std::atexit([] {
            delete application;
            application = nullptr;
        });
        return true;
    }();
    (void)started;
}

void PrepareWorkspace(Workspace& ws) {
    // Loaded on the first call. Every later workspace receives a copy.
    static const auto texts = [] {
        Workspace english;
        LoadLanguage(english, QStringLiteral("English"));
        return english.LangTexts;
    }();
    ws.LangTexts = texts;
}

QString WriteInput(const std::uint8_t* data, std::size_t size, const QString& suffix) {
    // One folder per process, created on the first call. A folder that cannot be made, or a short
    // write, aborts, so inputs are never silently skipped.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quill-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    const QString path = dir.filePath(QStringLiteral("input") + suffix);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(Bytes(data, size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace quill::fuzz
