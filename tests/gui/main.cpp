/*
 * Starts the GUI tests with an offscreen platform unless one is already chosen, a temporary home
 * with Qt's standard-path test mode, a fixed English locale, substituted fonts and a fixed random
 * seed, then runs every test.
 */
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "raster/Fonts.h"
#include "raster/Random.h"
#include "tests/TemporaryHome.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The home folder lives until main returns, so it outlasts every test.
    const QTemporaryDir home(QDir::tempPath() + "/quill-gui-test-home-XXXXXX");
    if (!home.isValid())
        return 1;
    quill::test::UseTemporaryHome(home);
    QStandardPaths::setTestModeEnabled(true);
    // Dates, numbers and captions as the tests expect them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QApplication app(argc, argv);
    quill::InstallFontSubstitutions();
    quill::SeedRandom(12345);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
