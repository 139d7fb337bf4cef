/*
 * Checks how ui::Document announces changes. Control, text and mode changes are announced at once
 * when no run holds the workspace. During a run they are shown at once and applied only when it
 * ends. Opening a project announces the controls it moved and names the file when it fails.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "ui/Document.h"

namespace quill::test {

TEST(Document, AControlChangeAnnouncesEveryControlItMoved) {
    ui::Document doc;
    QSignalSpy spy(&doc, &ui::Document::controlsChanged);
    doc.setControl(&Panel::FontSizeBar, 20);
    ASSERT_EQ(spy.count(), 1);
    const auto changed = spy.at(0).at(0).value<ChangedControls>();
    // At least two controls are announced, the font size first; the line distance moves with it to
    // 32.
    ASSERT_GE(changed.size(), 2u);
    EXPECT_STREQ(changed[0]->name, "FontSizeBar");
    EXPECT_EQ(doc.ws().panel.LineDistBar, 32);
    // Setting the value it already has changes nothing and says nothing.
    doc.setControl(&Panel::FontSizeBar, 20);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace quill::test

namespace quill::test {

namespace {
// A run that holds the workspace until cancelled.
bool StartHeldRun(ui::Document& doc) {
    // Bounded to 20000 sleeps of 1 ms, about 20 seconds, so a lost cancel ends the run instead of
    // hanging the test.
    return doc.startRun(
        [](Workspace& w) {
            for (int i = 0; i < 20000 && w.KeepRunning; ++i)
                QThread::msleep(1);
            return RunOutcome{true, false, {}};
        },
        nullptr);
}
} // namespace

// During a run the controls, texts and the mode show the user's change at once, and the
// workspace takes it, announced, when the run has ended.
TEST(Document, ChangesDuringARunAreShownAtOnceAndAppliedWhenItEnds) {
    ui::Document doc;
    QSignalSpy shown(&doc, &ui::Document::controlsShown);
    QSignalSpy applied(&doc, &ui::Document::controlsChanged);
    QSignalSpy textShown(&doc, &ui::Document::textShown);
    QSignalSpy textApplied(&doc, &ui::Document::textChanged);
    QSignalSpy mode(&doc, &ui::Document::artModeChanged);
    QSignalSpy finished(&doc, &ui::Document::runFinished);
    ASSERT_TRUE(StartHeldRun(doc));
    doc.setControl(&Panel::FontSizeBar, 20);
    doc.setText(&Panel::QuickEdit, "quick");
    doc.setArtMode(kASCIIMode);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(textShown.count(), 1);
    EXPECT_EQ(doc.shown().FontSizeBar, 20);
    EXPECT_EQ(doc.artMode(), kASCIIMode);
    // The workspace keeps its old values while the run holds it: the font size is not yet 20 and
    // the mode is still kMosaicMode.
    EXPECT_NE(doc.ws().panel.FontSizeBar, 20);
    EXPECT_EQ(doc.ws().ArtMode, kMosaicMode);
    // Only the shown signals fire during the run; none of the applied ones do.
    EXPECT_EQ(applied.count() + textApplied.count() + mode.count(), 0);

    doc.cancelRun();
    ASSERT_TRUE(finished.wait());
    // Once the run has ended, each held change reaches the workspace and is announced exactly
    // once.
    EXPECT_EQ(doc.ws().panel.FontSizeBar, 20);
    EXPECT_EQ(doc.ws().panel.QuickEdit, "quick");
    EXPECT_EQ(doc.ws().ArtMode, kASCIIMode);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_STREQ(applied.at(0).at(0).value<ChangedControls>().front()->name, "FontSizeBar");
    EXPECT_EQ(textApplied.count(), 1);
    ASSERT_EQ(mode.count(), 1);
    EXPECT_EQ(mode.at(0).at(0).toInt(), kASCIIMode);
}

TEST(Document, AProjectAnnouncesTheControlsItChangedAndAFailedOneNamesTheFile) {
    QTemporaryDir dir;
    ui::Document doc;
    doc.setControl(&Panel::FontSizeBar, 30);
    const QString path = dir.filePath("p.mpr");
    // An empty string from saveProject means the save succeeded.
    ASSERT_EQ(doc.saveProject(path), "");
    // Moved away from 30 after saving, so that opening the project has something to restore.
    doc.setControl(&Panel::FontSizeBar, 12);
    QSignalSpy applied(&doc, &ui::Document::controlsChanged);
    QSignalSpy project(&doc, &ui::Document::projectChanged);
    EXPECT_TRUE(doc.openProject(path).isEmpty());
    EXPECT_EQ(doc.ws().panel.FontSizeBar, 30);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(project.count(), 1);

    const QStringList problems = doc.openProject(dir.filePath("missing.mpr"));
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.first().contains("missing.mpr")) << problems.first().toStdString();
    // A failed open leaves the workspace as it was.
    EXPECT_EQ(doc.ws().panel.FontSizeBar, 30);
}

} // namespace quill::test
