#pragma once
// A main window as the program starts it (without reopening the last files), with scripted
// dialogs, the English texts and a settings file of the test's own home.
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "tests/gui/ScriptedDialogs.h"
#include "ui/MainWindow.h"

namespace quill::test {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        const QString bin = QFileInfo(QStringLiteral(QUILL_CLI_PATH)).absolutePath();
        ASSERT_EQ(window.FormCreate({bin, false}), QString());
        window.FormActivate();
    }
    // A picture of w x h in a temporary file, opened as the source.
    void openPicture(int w, int h, QColor colour = QColor(90, 60, 30)) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = tmp.filePath(QStringLiteral("source-%1x%2.png").arg(w).arg(h));
        ASSERT_TRUE(image.save(path));
        ASSERT_TRUE(window.openPicture(path));
    }
    // Starts a run and waits for its result to be shown.
    RunOutcome runToEnd() {
        QSignalSpy shown(&window, &ui::MainWindow::runShown);
        EXPECT_TRUE(window.start());
        EXPECT_TRUE(shown.wait(60000));
        return shown.isEmpty() ? RunOutcome{} : shown.at(0).at(0).value<RunOutcome>();
    }
    // A run that holds the workspace until endHeldRun, as a long run would.
    void startHeldRun() {
        ASSERT_TRUE(doc.startRun(
            [](Workspace& w) {
                // Until ended (bounded, so that a lost end fails instead of hanging).
                for (int i = 0; i < 20000 && w.KeepRunning; ++i)
                    QThread::msleep(1);
                return RunOutcome{true, false, {}};
            },
            nullptr));
        ASSERT_TRUE(doc.busy());
    }
    void endHeldRun() {
        QSignalSpy shown(&window, &ui::MainWindow::runShown);
        doc.cancelRun();
        ASSERT_TRUE(shown.wait(20000));
        ASSERT_FALSE(doc.busy());
    }
    template <typename W> W* find(const char* name) {
        W* w = window.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    Workspace& ws() { return doc.ws(); }

    QTemporaryDir tmp;
    ScriptedDialogs dialogs;
    ui::Document doc;
    ui::MainWindow window{doc, dialogs};
};

} // namespace quill::test
