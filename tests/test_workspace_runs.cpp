// Runs as the window makes them: on a worker thread, with the progress reaching the window's
// thread, Cancel, and control changes that wait for the run's end; and the start state before
// any picture is open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "TestSupport.h"
#include "engines/AsciiArt.h"
#include "engines/CrazyArt.h"
#include "engines/TextMosaic.h"
#include "engines/WordArt.h"
#include "persist/LanguageFile.h"
#include "raster/Random.h"
#include "workspace/RunController.h"

using namespace quill;
using namespace quill::test;

namespace {

// Records every progress call with the thread it was made on.
struct RecordingProgress : Progress {
    QStringList calls;
    bool allOnMainThread = true;
    void note(const QString& call) {
        calls << call;
        allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
    }
    void open(const QString& title, int) override { note("open " + title); }
    void close() override { note("close"); }
    void setText(const QString& text) override { note("text " + text); }
    void setMax(int max) override { note(QStringLiteral("max %1").arg(max)); }
    void setValue(int value) override { note(QStringLiteral("value %1").arg(value)); }
};

// A mosaic run that begins only once Cancel has been pressed, so that the cancel lands before
// its first row however the threads are scheduled.
RunOutcome MosaicAfterCancel(Workspace& ws) {
    QElapsedTimer waited;
    waited.start();
    while (ws.KeepRunning && waited.elapsed() < 10000)
        QThread::yieldCurrentThread();
    return StartTextMosaic(ws);
}

struct WorkerRun : ModeWorkspace {
    WorkerRun() : ModeWorkspace(kMosaicMode, 7) {}
    RunController controller{ws};
    std::optional<RunOutcome> outcome;
    QStringList changedAfter;

    void SetUp() override {
        ModeWorkspace::SetUp();
        ws.panel.QuickBox = 1;
        ws.panel.QuickEdit = QStringLiteral("ab");
        ws.panel.MatchBox = 2; // Fixed: every character has the slider's size
        usePicture(Filled(300, 200, 0xFF555555));
        QObject::connect(&controller, &RunController::finished,
                         [this](const RunOutcome& o, const ChangedControls& changed) {
                             outcome = o;
                             for (const ControlSpec* spec : changed)
                                 changedAfter << QString::fromLatin1(spec->name);
                         });
    }
    void waitForTheEnd() {
        QElapsedTimer timer;
        timer.start();
        while (!outcome && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(outcome.has_value()) << "the run never ended";
    }
};

} // namespace

TEST_F(WorkerRun, CancelBeforeTheFirstRowKeepsTheResultAndFreesTheProgram) {
    const QImage shown = Filled(30, 20, 0xFF00FF00u).image(); // the result shown before
    ws.ViewerImage = shown;
    RecordingProgress progress;
    ASSERT_TRUE(controller.start(MosaicAfterCancel, &progress));
    EXPECT_TRUE(ws.Busy);
    EXPECT_TRUE(controller.busy());
    EXPECT_FALSE(controller.start(StartTextMosaic, &progress)) << "a second Start is ignored";
    // A slider moved during the run changes nothing in it.
    ApplyControl(ws, &Panel::FontSizeBar, 40);
    EXPECT_EQ(ShownPanel(ws).FontSizeBar, 40);
    // The run stops before its engine draws (a cancel within a row: test_engines_mosaic.cpp).
    controller.cancel();
    waitForTheEnd();

    EXPECT_TRUE(outcome->started);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_TRUE(outcome->error.isEmpty()) << outcome->error.toStdString();
    EXPECT_FALSE(ws.Busy);
    EXPECT_FALSE(controller.busy());
    EXPECT_EQ(ws.PlacedCount, 0);
    EXPECT_EQ(ws.FontSize, 16) << "the run keeps the size it started with";
    EXPECT_EQ(ws.ViewerImage.cacheKey(), shown.cacheKey()) << "nothing drawn: the result stays";
    // The slider's change is applied now, with the row pitch that follows it.
    EXPECT_EQ(ws.panel.FontSizeBar, 40);
    EXPECT_EQ(changedAfter, QStringList({"FontSizeBar", "LineDistBar"}));

    // Every progress call reached the window's thread, in order.
    EXPECT_TRUE(progress.allOnMainThread);
    ASSERT_GE(progress.calls.size(), 2);
    EXPECT_EQ(progress.calls.front(), "open Text mosaic");
    EXPECT_EQ(progress.calls.back(), "close");

    // The program is free for the next run, which completes.
    outcome.reset();
    RecordingProgress second;
    ASSERT_TRUE(controller.start(StartTextMosaic, &second));
    waitForTheEnd();
    EXPECT_TRUE(outcome->ok());
    EXPECT_FALSE(outcome->cancelled);
}

TEST_F(WorkerRun, ClosingDuringARunCancelsAndWaitsForIt) {
    ws.SourceBmp = Filled(1500, 1500, 0xFF555555);
    ws.panel.FontSizeBar = 8;
    ws.panel.LineDistBar = 8;
    RecordingProgress progress;
    ASSERT_TRUE(controller.start(MosaicAfterCancel, &progress));
    controller.cancelAndWait();
    ASSERT_TRUE(outcome.has_value()) << "finished is emitted before cancelAndWait returns";
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(ws.Busy);
    EXPECT_FALSE(controller.busy());
    // Progress calls still queued from the worker are dropped, not made on a closed window.
    const qsizetype calls = progress.calls.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.calls.size(), calls);
}

TEST(StartState, NoPictureIsOpenAndEveryPictureModeRefusesToStart) {
    QTemporaryDir tmp;
    Workspace ws;
    LoadLanguage(ws, "English");
    ws.Updating = false;
    ws.TempDir = tmp.path();
    ws.panel.QuickBox = 1;
    ws.panel.QuickEdit = QStringLiteral("ab");
    EXPECT_TRUE(ws.SourceBmp.isEmpty());
    EXPECT_EQ(ws.SourceSize(), QSize(0, 0));
    const std::pair<const char*, std::function<RunOutcome(Workspace&)>> starts[] = {
        {"mosaic", StartTextMosaic},
        {"ascii", [](Workspace& w) { return StartASCIIArt(w); }},
        {"word", StartWordArt},
        {"crazy", StartCrazyArt},
    };
    for (const auto& [mode, start] : starts) {
        const RunOutcome outcome = start(ws);
        EXPECT_TRUE(outcome.started) << mode;
        EXPECT_TRUE(outcome.error.contains("no source picture is open"))
            << mode << ": " << outcome.error.toStdString();
        EXPECT_FALSE(ws.Busy) << mode;
        EXPECT_TRUE(ws.ViewerImage.isNull()) << mode << " made a result";
    }
}
