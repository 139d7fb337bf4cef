// Cancelling: every engine and every long step of a command stops soon after KeepRunning is
// cleared, keeping what it made so far; Ctrl+C reaches them in the command line. No test here
// measures time: each counts the work done after the cancel.
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "app/cli/CliSupport.h"
#include "engines/TextArt.h"
#include "engines/TextDraw.h"
#include "engines/TextMosaic.h"
#include "engines/WordArt.h"
#include "media/MediaReader.h"
#include "persist/LanguageFile.h"
#include "raster/ImageIO.h"
#include "raster/TextCodec.h"
#include "workspace/DrawingViews.h"
#include "workspace/TextureOverlay.h"

using namespace quill;
using namespace quill::test;

namespace {

// The progress of a run that the user cancels: KeepRunning is cleared at the `at`-th report of a
// row (setValue), or when the run opens its progress (at = 0).
class CancellingProgress : public Progress {
  public:
    // The object registers itself as the workspace's progress for as long as it lives and
    // unregisters in its destructor, so it must exist before the run starts and until the run
    // returns.
    CancellingProgress(Workspace& ws, int at) : ws_(ws), at_(at) { ws.setProgress(this); }
    ~CancellingProgress() override { ws_.setProgress(nullptr); }
    void open(const QString&, int) override {
        if (at_ == 0)
            ws_.KeepRunning = false;
    }
    void setValue(int) override {
        // rows_ counts reports from 1. With at 3, the flag is cleared during the third report, and
        // the tests expect that row to be kept before the run stops.
        if (++rows_ == at_)
            ws_.KeepRunning = false;
    }

  private:
    Workspace& ws_;
    // A value of 0 cancels in open(); n cancels at the nth setValue.
    int at_;
    int rows_ = 0;
};

struct DrawCancel : ModeWorkspace {
    DrawCancel() : ModeWorkspace(kDrawMode) {}
};

TEST_F(DrawCancel, StopsAfterTheRowDuringWhichItWasCancelled) {
    ws.panel.FontSizeBar5 = 8;
    ws.SourceBmp = Filled(400, 300, 0xFFFFFFFFu);
    ResetDrawView(ws);
    ws.DrawImgEn.setPicture(kDrawLinesLayer, Filled(400, 300, 0xFF000000u).image());
    // More than 5 rows makes sure a cancel at the third row really cuts the run short.
    ASSERT_GT(ws.DrawGridRows, 5);
    const CancellingProgress progress(ws, 3);
    const RunOutcome outcome = StartFindDrawLines(ws);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(ws.TextPadLines.size(), 3);
    // Each finished row places one item per grid column, so 3 rows of 40 columns would give 120.
    EXPECT_EQ(ws.PlacedCount, 3 * ws.DrawGridCols) << "the rows found are kept";
}

TEST_F(DrawCancel, APictureSmallerThanOneCellIsRefused) {
    ws.panel.FontSizeBar5 = 36;
    usePicture(Filled(6, 5, 0xFFFFFFFFu), QStringLiteral("speck.png"));
    ResetDrawView(ws);
    const RunOutcome outcome = StartFindDrawLines(ws);
    // The error starts with the file's name and its pixel size, here a 6 x 5 picture against a
    // font size of 36.
    EXPECT_TRUE(outcome.error.startsWith("speck.png: at 6 x 5 pixels"))
        << outcome.error.toStdString();
    EXPECT_TRUE(ws.TextPadLines.isEmpty());
}

TEST(TextArtCancel, StopsAfterTheRowDuringWhichItWasCancelled) {
    Workspace ws;
    LoadLanguage(ws, QStringLiteral("English"));
    ws.panel.MacroSizeBar = 40;
    const CancellingProgress progress(ws, 4);
    const RunOutcome outcome = StartASCIIText(ws);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(ws.TextPadLines.size(), 4);
}

struct RunCancel : ModeWorkspace {
    RunCancel() : ModeWorkspace(kMosaicMode) {}
    QString longText(int lines) {
        QByteArray bytes;
        for (int i = 0; i < lines; ++i)
            bytes += QByteArray(1 + i % 7, char('a' + i % 26)) + '\n';
        return WriteFile(tmp, "long.txt", bytes);
    }
};

TEST_F(RunCancel, AMosaicCancelledBeforeItsFirstRowDrawsNothingAndKeepsTheResultShown) {
    // The enlarged sample is made before the first row: the cancel stops that too.
    usePicture(Filled(300, 200, 0xFF336699u));
    ws.panel.SizeBar = 8;
    ws.panel.QuickBox = 1;
    ws.panel.QuickEdit = QStringLiteral("abc");
    const QImage shown = Filled(20, 10, 0xFF00FF00u).image();
    ws.ViewerImage = shown;
    // A value of 0 cancels as soon as the run opens its progress, before any row is drawn.
    const CancellingProgress progress(ws, 0);
    const RunOutcome outcome = StartTextMosaic(ws);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(ws.PlacedCount, 0);
    // Before, the half-filled target (white above, black below) replaced the result shown.
    EXPECT_EQ(ws.ViewerImage.cacheKey(), shown.cacheKey());
}

TEST_F(RunCancel, AWordRunCancelledWhileItsTextLoadsKeepsTheTextItHad) {
    usePicture(Filled(120, 90, 0xFF000000u));
    ws.TextLines = QStringList{QStringLiteral("before")};
    ws.TextFileName = longText(200000);
    // The cancel comes while the new text file is being read, so the lines loaded before must be
    // left as they were.
    const CancellingProgress progress(ws, 0);
    const RunOutcome outcome = StartWordArt(ws);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.error.contains("reading the text was cancelled"))
        << outcome.error.toStdString();
    EXPECT_EQ(ws.TextLines, QStringList{QStringLiteral("before")});
    EXPECT_EQ(ws.PlacedCount, 0);
}

TEST(LongSteps, StopWhenTheirFlagIsCleared) {
    QTemporaryDir dir;
    // going stays true and stopped stays false, so each step is run once with each flag and the
    // results compared.
    const std::atomic<bool> stopped{false}, going{true};
    // Splitting a long text: the lines so far.
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("line\n");
    EXPECT_EQ(SplitLines(text, &going).size(), 200000);
    // With the flag already cleared, splitting stops early and returns fewer than the 200000 lines
    // in the text.
    EXPECT_LT(SplitLines(text, &stopped).size(), 200000);
    // Reading a picture: nothing.
    const QString picture = BundledData("astronaut.png");
    EXPECT_FALSE(LoadPicture(picture, &going).image.isNull());
    // A cancelled load returns a null image together with a non-empty error.
    const LoadedPicture none = LoadPicture(picture, &stopped);
    EXPECT_TRUE(none.image.isNull());
    EXPECT_FALSE(none.error.isEmpty());
    // Reading a movie: not even its start.
    const QString movie = dir.filePath("m.avi");
    ASSERT_EQ(MakeMovie(movie, 10), "");
    MediaReader reader;
    reader.setKeepRunning(&going);
    ASSERT_EQ(reader.open(movie), "");
    // The first open with going must succeed; after swapping in stopped, the same file must fail
    // to open with a message.
    reader.setKeepRunning(&stopped);
    EXPECT_NE(reader.open(movie), "");
}

TEST(LongSteps, ACancelledTextureLeavesTheResultAsItWas) {
    Workspace ws;
    LoadLanguage(ws, QStringLiteral("English"));
    ws.ArtMode = kMosaicMode;
    ws.ViewerImage = Filled(64, 48, 0xFF808080u).image();
    ASSERT_EQ(ws.scratch().keep(ScratchKind::Result, ws.ViewerImage), "");
    ws.TextureImg.setPicture(0, Filled(8, 8, 0xFF102030u).image());
    const qint64 before = ws.ViewerImage.cacheKey();
    const std::atomic<bool> stopped{false};
    // A cancelled texture reports no error but leaves ViewerImage untouched. A run without a flag
    // applies the texture and replaces the image.
    EXPECT_EQ(ApplyTexture(ws, &stopped), "");
    EXPECT_EQ(ws.ViewerImage.cacheKey(), before);
    EXPECT_EQ(ApplyTexture(ws), "");
    EXPECT_NE(ws.ViewerImage.cacheKey(), before);
}

TEST(MemoryRefusal, ASizeWhosePeakPassesTheAvailableMemoryIsRefusedNamingTheFigures) {
    Workspace ws;
    LoadLanguage(ws, QStringLiteral("English"));
    constexpr std::uint64_t kGB = 1ull << 30;
    struct Case {
        QSize size;
        int bytesPerPixel;
        std::uint64_t available;
        bool refused;
    };
    // At 9 bytes per pixel, 20000 x 20000 pixels take 3600000000 bytes, about 3433 MB, plus 64 MB.
    // That is more than the 2048 MB of the first case but less than the 8192 MB of the second, and
    // 1000 x 1000 at 16 bytes needs only about 15 MB.
    for (const Case& c :
         {Case{{20000, 20000}, 9, 2 * kGB, true}, Case{{20000, 20000}, 9, 8 * kGB, false},
          Case{{1000, 1000}, 16, 1 * kGB, false},
          Case{{20000, 20000}, 16, 0, false}}) { // unknown: never refused
        const QString e = cli::MemoryRefusal(ws, "out.png", c.size, c.bytesPerPixel, c.available);
        EXPECT_EQ(!e.isEmpty(), c.refused) << e.toStdString();
        if (c.refused) {
            EXPECT_TRUE(e.startsWith("out.png: 20000 x 20000 pixels")) << e.toStdString();
            EXPECT_TRUE(e.contains("3498 MB")) << e.toStdString(); // 9 x 400 M + 64 MB
            // The figure for the available memory is 2 x 2^30 bytes expressed in MB.
            EXPECT_TRUE(e.contains("2048 MB")) << e.toStdString();
        }
    }
}

// Ctrl+C in the middle of a draw run: the rows found so far are written.
TEST(CliCancel, InterruptedDrawWritesTheRowsFoundSoFar) {
    QTemporaryDir tmp;
    QProcess p;
    p.start(QStringLiteral(QUILL_CLI_PATH),
            {"draw", TestData("horse.png"), "-o", tmp.filePath("d.png"), "--txt",
             tmp.filePath("d.txt"), "--size", "6000x6000", "--font-size", "8", "--progress"});
    p.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    const QRegularExpression drawing(QStringLiteral("\\] +[1-9][0-9]*%"));
    while (!QString::fromLatin1(err).contains(drawing) && p.waitForReadyRead(60000))
        err += p.readAllStandardError();
    ASSERT_TRUE(QString::fromLatin1(err).contains(drawing)) << "no progress: " << err.toStdString();
    ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be interrupted";
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 130);
    err += p.readAllStandardError();
    EXPECT_TRUE(err.contains("cancelled; the partial result was written")) << err.toStdString();
    EXPECT_EQ(QImageReader(tmp.filePath("d.png")).size(), QSize(6000, 6000));
    // The text is split on newlines, so more than one piece means at least one row was written
    // before the interrupt.
    const QList<QByteArray> rows = ReadBytes(tmp.filePath("d.txt")).split('\n');
    EXPECT_GT(rows.size(), 1);
    EXPECT_LT(rows.size(), 400) << "a grid of some 460 rows was stopped";
}

} // namespace
