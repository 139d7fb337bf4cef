/*
 * Tests the progress dialog a run reports through: its title, status line and bar, every way of
 * cancelling it, the remaining-time line of a movie run, and its outliving the widget it was
 * opened over. The fixture loads the English language into a document's workspace, then builds the
 * window over a plain parent widget with a callback that counts each cancel and passes it on to
 * the document's run. The tests drive the window directly through open, setText, setMax, setValue
 * and close, or indirectly through a run the document starts with the window as its reporter.
 */
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "persist/LanguageFile.h"
#include "tests/TestSupport.h"
#include "ui/Document.h"
#include "ui/dialogs/ProgressWindow.h"

namespace quill::test {

class ProgressWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doc.ws().LanguagesDir = QStringLiteral(QUILL_LANGUAGES_DIR);
        LoadLanguage(doc.ws(), QStringLiteral("English"));
        doc.ws().Updating = false;
        // Built only after the language is loaded; the callback is the window's sole way back to
        // the run, so cancels counts every route that reaches it.
        progress.emplace(doc.ws(), &main, [this] {
            ++cancels;
            doc.cancelRun();
        });
    }
    QDialog* window() const { return progress->window(); }
    template <typename W> W* child(const char* name) const {
        return window()->findChild<W*>(QString::fromLatin1(name));
    }

    ui::Document doc;
    QWidget main;
    int cancels = 0;
    // Declared last, so it is destroyed before the parent widget and the document it was built
    // with.
    std::optional<ui::ProgressWindow> progress;
};

TEST_F(ProgressWindowTest, ShowsTheRunsTitleStatusAndBar) {
    EXPECT_EQ(window()->objectName(), "ProgressWindow");
    EXPECT_EQ(window()->windowTitle(), "Progress");
    EXPECT_EQ(child<QPushButton>("ProgressCancelBtn")->text(), "Cancel");
    EXPECT_FALSE(window()->isVisible());

    progress->open("Creating ASCII art", 0);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(child<QLabel>("ProgressTitleLbl")->text(), "Creating ASCII art");
    progress->setText("Reading the picture...");
    progress->setMax(40);
    progress->setValue(25);
    EXPECT_EQ(child<QLabel>("ProgressStatusLbl")->text(), "Reading the picture...");
    // The pointer is kept past close and the next open, so the bar widget must survive between
    // runs for the check after the reopen.
    const auto* bar = child<QProgressBar>("ProgressGauge");
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 25);
    progress->close();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(cancels, 0);

    // The next run starts from an empty bar and status line.
    progress->open("Creating word art", 0);
    EXPECT_EQ(child<QLabel>("ProgressTitleLbl")->text(), "Creating word art");
    EXPECT_EQ(child<QLabel>("ProgressStatusLbl")->text(), "");
    EXPECT_NE(bar->value(), 25);
}

TEST_F(ProgressWindowTest, CancelCallsBackAndClosesTheWindowAtOnce) {
    // The window has no close box: Escape and the window manager's close are Cancel too.
    const std::vector<std::pair<const char*, std::function<void(QDialog*)>>> ways = {
        {"button", [this](QDialog*) { child<QPushButton>("ProgressCancelBtn")->click(); }},
        {"Escape", [](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"close", [](QDialog* w) { w->close(); }},
    };
    int expected = 0;
    // The cancel count is cumulative: each of the three ways must add exactly one callback, and
    // the window must be hidden at once.
    for (const auto& [how, press] : ways) {
        progress->open("Creating text mosaic", 0);
        press(window());
        EXPECT_EQ(cancels, ++expected) << how;
        EXPECT_FALSE(window()->isVisible()) << how;
        // The run's last queued reports do not bring the window back.
        progress->setText("Creating text mosaic...");
        progress->setValue(3);
        EXPECT_FALSE(window()->isVisible()) << how;
    }
}

TEST_F(ProgressWindowTest, ARunReportsThroughItAndItsCancelStopsTheRun) {
    QSignalSpy finished(&doc, &ui::Document::runFinished);
    // The command sets the bar to 5 of 8, then waits while KeepRunning holds, so the window stays
    // up until Cancel clears it.
    ASSERT_TRUE(doc.startRun(
        [](Workspace& ws) {
            return RunCommand(ws, {"Creating ASCII art", "Preparing"}, [&ws] {
                ws.progress->setMax(8);
                ws.progress->setValue(5);
                // Until the user cancels (bounded, so that a broken Cancel fails the test
                // instead of hanging it).
                for (int i = 0; i < 20000 && ws.KeepRunning; ++i)
                    QThread::msleep(1);
            });
        },
        &*progress));
    // qWaitFor keeps the event loop running until the window shows and the bar reaches 5.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window()->isVisible(); }));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return child<QProgressBar>("ProgressGauge")->value() == 5; }));
    EXPECT_EQ(child<QLabel>("ProgressTitleLbl")->text(), "Creating ASCII art");
    // The step given as "Preparing" is shown with "..." added.
    EXPECT_EQ(child<QLabel>("ProgressStatusLbl")->text(), "Preparing...");
    EXPECT_EQ(child<QProgressBar>("ProgressGauge")->maximum(), 8);

    // The window hides at the click itself, before the run has ended and reported its outcome.
    child<QPushButton>("ProgressCancelBtn")->click();
    EXPECT_FALSE(window()->isVisible());
    ASSERT_TRUE(finished.wait());
    const auto outcome = finished.at(0).at(0).value<RunOutcome>();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(doc.busy());
}

TEST_F(ProgressWindowTest, RemainingTimeOfAMovieRun) {
    const QDateTime t0(QDate(2013, 3, 5), QTime(14, 7, 0));
    struct Case {
        int first, last, current, elapsedMs;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             // Frames 0..99, 50 s, frame 24: 50 * 99 / 25 = 198 s in all, 148 s left.
             {0, 99, 24, 50'000, "Time remaining: 02:28"},
             {0, 99, 99, 50'000, "Time remaining: 00:00"},
             {10, 20, 10, 0, "Time remaining: 00:00"},
         }) {
        // Start and current times are passed in, so the line does not depend on the clock; at the
        // last frame, and with no time elapsed, it shows 00:00.
        progress->setRemaining(c.first, c.last, c.current, t0, t0.addMSecs(c.elapsedMs));
        EXPECT_EQ(child<QLabel>("ProgressStatusLbl")->text(), c.shown) << c.current;
    }
}

TEST_F(ProgressWindowTest, OutlivingItsParentIsHarmless) {
    auto parent = std::make_unique<QWidget>();
    ui::ProgressWindow orphan(doc.ws(), parent.get(), [] {});
    orphan.open("x", 3);
    // The dialog is deleted with its parent: window() then gives null, and the later reports and
    // close must be harmless.
    parent.reset();
    EXPECT_EQ(orphan.window(), nullptr);
    orphan.setText("late report");
    orphan.setValue(2);
    orphan.close();
}

} // namespace quill::test
