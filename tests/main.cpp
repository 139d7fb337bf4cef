#include <QGuiApplication>
#include <gtest/gtest.h>

#include "raster/Fonts.h"
#include "raster/Random.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quill::InstallFontSubstitutions();
    quill::SeedRandom(12345);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
