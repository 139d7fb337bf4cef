/*
 * Prepares every test run before Google Test starts. It makes a temporary home folder, points HOME
 * and the XDG folders into it and turns on Qt's test mode for standard paths. If no platform is
 * chosen it uses the offscreen one, and it sets these variables before QGuiApplication is built,
 * which reads them. It then installs font substitutions and seeds the random numbers with a fixed
 * value.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "raster/Fonts.h"
#include "raster/Random.h"

namespace {
// The tests, and the programs they start, work in a home folder of their own: nothing they do
// reaches the user's settings, data, caches or pictures.
void useTemporaryHome(const QTemporaryDir& home) {
    const QString root = home.path();
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_RUNTIME_DIR", "/runtime"},
    };
    for (const auto& [variable, folder] : folders) {
        const QString path = root + QString::fromLatin1(folder);
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    // The runtime folder is made readable, writable and enterable by its owner only, since
    // XDG_RUNTIME_DIR is expected to be private to the user.
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The XXXXXX becomes a unique name. If the folder can't be made, the run ends with code 1
    // before any test starts.
    const QTemporaryDir home(QDir::tempPath() + "/quill-test-home-XXXXXX");
    if (!home.isValid())
        return 1;
    useTemporaryHome(home);
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    quill::InstallFontSubstitutions();
    // A fixed seed lets random-driven results come out the same on every run.
    quill::SeedRandom(12345);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
