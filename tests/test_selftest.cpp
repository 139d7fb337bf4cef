// The self-test: its file names, the dump lines of each mode in their formats (the values after
// clamping), its folder, and `quillomat selftest` writing a dump and numbered results, going on
// after runs that fail and ending with status 1 and their count.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "selftest/SelfTest.h"
#include "workspace/DrawingViews.h"

using namespace quill;
using namespace quill::test;

namespace {

TEST(SelfTest, FileNamesCarryTheRunNumber) {
    EXPECT_EQ(SelfTestResultName(SelfTestMode::Mosaic, 1), "MosaicResult_01.jpg");
    EXPECT_EQ(SelfTestResultName(SelfTestMode::Ascii, 99), "ASCIIResult_99.jpg");
    EXPECT_EQ(SelfTestResultName(SelfTestMode::Draw, 100), "DrawResult_100.jpg");
    EXPECT_EQ(SelfTestDumpName(SelfTestMode::Word), "Worddump.txt");
    EXPECT_EQ(SelfTestDumpName(SelfTestMode::Crazy), "Crazydump.txt");
    EXPECT_EQ(SelfTestModeOf(kVideoMode), std::nullopt);
    EXPECT_EQ(SelfTestModeNamed("draw"), SelfTestMode::Draw);
}

class SelfTestSettings : public ModeWorkspace {
  protected:
    SelfTestSettings() : ModeWorkspace(kMosaicMode) {}
};

// Each mode's lines, in its formats; numbers as the controls hold them after clamping.
TEST_F(SelfTestSettings, DumpLinesFollowTheFormats) {
    usePicture(Filled(200, 150, 0xFF808080u));
    const QString n = QStringLiteral("-?\\d+");
    auto numbers = [&n](int count) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts << n;
        return QRegularExpression("^" + parts.join(' ') + "$");
    };
    const QRegularExpression common("^-?\\d+ -?\\d+ -?\\d+ \\S.*$");
    struct Case {
        SelfTestMode mode;
        QString heading;
        std::vector<QRegularExpression> lines;
    };
    const Case cases[] = {
        {SelfTestMode::Mosaic, "text mosaiek index = 7", {common, numbers(8), numbers(8)}},
        {SelfTestMode::Ascii, "ascii art index = 7", {common, numbers(3), numbers(5)}},
        {SelfTestMode::Word, "ascii art index = 7", {common, numbers(7)}},
        {SelfTestMode::Crazy, "crazy art index = 7", {numbers(6), numbers(9)}},
        {SelfTestMode::Draw, "draw art index = 7", {numbers(3)}},
    };
    for (const Case& c : cases) {
        ws.ArtMode = ArtModeOf(c.mode);
        SelfTest test(ws, c.mode, tmp.path());
        if (c.mode == SelfTestMode::Crazy)
            ResetCrazyView(ws);
        if (c.mode == SelfTestMode::Draw)
            ResetDrawView(ws);
        const QStringList lines = test.randomSettings(7);
        ASSERT_EQ(lines.size(), qsizetype(c.lines.size() + 1)) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[0], c.heading);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(c.lines[i].match(lines[int(i) + 1]).hasMatch())
                << c.heading.toStdString() << ": " << lines[int(i) + 1].toStdString();
    }
    // The values logged are the controls' own, after clamping: the mosaic's sizes line.
    ws.ArtMode = kMosaicMode;
    SelfTest mosaic(ws, SelfTestMode::Mosaic, tmp.path());
    const QStringList sizes = mosaic.randomSettings(1)[3].split(' ');
    EXPECT_EQ(sizes[0].toInt(), ws.panel.SizeBar);
    EXPECT_EQ(sizes[7].toInt(), ws.panel.CircKernBar);
    EXPECT_EQ(ws.panel.QuickEdit,
              "Random text, nothing persoonlijk, maar je weet maar nooit. Toch?");
}

TEST(SelfTest, TheFolderIsMadeBesideTheWorkingFolderOrElseUnderTheFallback) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath("work")));
    QString error;
    EXPECT_EQ(SelfTestFolder(root.filePath("work"), root.filePath("private"), &error),
              QDir::cleanPath(root.filePath("Temp")));
    EXPECT_TRUE(QDir(root.filePath("Temp")).exists());
    // "../Temp" of a working folder whose parent cannot take it: a file stands in its way.
    QTemporaryDir other;
    QFile blocker(other.filePath("Temp"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(other.filePath("work")));
    EXPECT_EQ(SelfTestFolder(other.filePath("work"), other.filePath("private"), &error),
              other.filePath("private/Temp"));
    EXPECT_EQ(error, "");
}

TEST(SelfTest, TheCommandLineWritesTheDumpAndNumberedResults) {
    QTemporaryDir out;
    const CliResult run =
        RunCli({"selftest", "mosaic", TestData("horse.png"), "--runs", "3", "--out", out.path()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QStringList files = QDir(out.path()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, QStringList({"MosaicResult_01.jpg", "MosaicResult_02.jpg",
                                  "MosaicResult_03.jpg", "Mosaicdump.txt"}));
    const QString dump = QString::fromUtf8(ReadBytes(out.filePath("Mosaicdump.txt")));
    EXPECT_TRUE(dump.startsWith("Dump\r\ntext mosaiek index = 1\r\n")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("text mosaiek index = 3"));
    EXPECT_EQ(dump.count(QRegularExpression("processing time: +\\d+\\.\\d sec")), 3);
    // The settings are the runs' own, not the built-in ones held back while the runs go.
    EXPECT_FALSE(dump.contains("\r\n2 38 16 0 0 0 20 0\r\n")) << dump.toStdString();
    EXPECT_FALSE(QImage(out.filePath("MosaicResult_02.jpg")).isNull());
}

// A picture too small for any ASCII cell: every run fails, each is reported with its number and
// settings, the test goes on to the last, and the status says so.
TEST(SelfTest, FailedRunsAreReportedAndTheTestGoesOn) {
    QTemporaryDir out;
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    const QString picture = out.filePath("dot.png");
    ASSERT_TRUE(dot.save(picture));
    const QString folder = out.filePath("results");
    const CliResult run = RunCli({"selftest", "ascii", picture, "--runs", "3", "--out", folder});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(run.err.contains(QStringLiteral("run %1 (").arg(i))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("3 of 3 runs failed")) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/ASCIIdump.txt"));
}

} // namespace
