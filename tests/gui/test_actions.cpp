#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QThread>

#include "tests/gui/MainWindowFixture.h"
#include "ui/Actions.h"
#include "ui/ModeTabs.h"
#include "ui/commands/SaveCommands.h"

namespace quill::test {

// An entry or button whose feature is still to come is never enabled; the others are, until a
// run blocks the window (Exit stays: closing cancels the run); the text art's background runs
// block nothing.
TEST_F(MainWindowTest, OnlyEntriesWithACommandAreEnabledAndARunBlocksAllButExit) {
    ui::Actions& a = window.actions();
    QList<QAction*> built = {a.newPicture,
                             a.exit,
                             a.newText,
                             a.showText,
                             a.saveProject,
                             a.openProject->menuAction(),
                             a.language->menuAction(),
                             a.skin->menuAction(),
                             a.help,
                             a.about,
                             a.contact,
                             a.webUpdate,
                             a.openMovie,
                             a.loadFX};
    built += a.tabEntries;
    // Save cinetyped movie waits for a converted movie, the other saves and print for a result.
    const QList<QAction*> toCome = {a.saveMovie, a.savePicture, a.saveMetaFile, a.saveSVG,
                                    a.saveText,  a.saveHTML,    a.print};
    ASSERT_EQ(a.tabEntries.size(), ui::kTabCount);
    // No recent file yet: nothing to list.
    EXPECT_FALSE(a.openRecentPicture->menuAction()->isEnabled());
    EXPECT_FALSE(a.readRecentText->menuAction()->isEnabled());
    for (QAction* action : built)
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    for (QAction* action : toCome)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(window.pages().video->frameAsSourceButton()->isEnabled());

    QSignalSpy finished(&doc, &ui::Document::runFinished);
    ASSERT_TRUE(doc.startRun(
        [](Workspace& w) {
            for (int i = 0; i < 20000 && w.KeepRunning; ++i)
                QThread::msleep(1);
            return RunOutcome{true, true, {}};
        },
        nullptr));
    for (QAction* action : built)
        EXPECT_EQ(action->isEnabled(), action == a.exit) << action->objectName().toStdString();
    EXPECT_FALSE(window.pages().tools->fontButton()->isEnabled());
    doc.cancelRun();
    ASSERT_TRUE(finished.wait());
    for (QAction* action : built)
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();

    // The text art runs in the background.
    ASSERT_TRUE(window.selectTab("text"));
    QSignalSpy shown(&window, &ui::MainWindow::runShown);
    ASSERT_TRUE(window.start());
    EXPECT_TRUE(a.newPicture->isEnabled());
    EXPECT_TRUE(window.pages().tools->fontButton()->isEnabled());
    ASSERT_TRUE(shown.wait(60000));
}

// The mode table names each tab once and finds it by its page or its --tab name.
TEST(ModeTabs, EveryTabIsFoundByItsPageAndItsName) {
    QStringList pages, names;
    for (const ui::ModeTab& tab : ui::ModeTabs()) {
        EXPECT_EQ(ui::FindModeTab(QString::fromLatin1(tab.page)), &tab);
        EXPECT_EQ(ui::FindModeTab(QString::fromLatin1(tab.name).toUpper()), &tab);
        EXPECT_EQ(&ui::ModeTabOf(tab.id), &tab);
        pages << tab.page;
        names << tab.name;
    }
    EXPECT_EQ(QSet<QString>(pages.begin(), pages.end()).size(), ui::kTabCount);
    EXPECT_EQ(names, ui::ModeTabNames());
    EXPECT_EQ(ui::FindModeTab("paint"), nullptr);
    EXPECT_EQ(ui::FindModeTab(""), nullptr);
}

// Save picture before any run opened the file dialog and only then said there was nothing to
// save; Save text wrote an empty file. They are disabled until the mode has a result, and called
// all the same they say so before any dialog.
TEST_F(MainWindowTest, SaveCommandsWaitForAResultAndSaySoBeforeAnyDialog) {
    ui::Actions& a = window.actions();
    openPicture(120, 90);
    for (QAction* action : {a.savePicture, a.saveSVG, a.saveText, a.print})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    a.saveText->trigger(); // disabled: nothing happens
    ui::SaveCommands saves(doc, dialogs, &window);
    saves.saveText();
    EXPECT_TRUE(dialogs.fileRequests.empty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains("no text to save"));

    ASSERT_TRUE(runToEnd().ok());
    for (QAction* action : {a.savePicture, a.saveSVG, a.print})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

} // namespace quill::test
