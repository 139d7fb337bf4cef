/*
 * Exercises the TextViewer dialog, which shows the workspace's source text in an editor with
 * counts and Update, Save and Cancel buttons. The fixture loads the English language texts, writes
 * a source file with CRLF line ends and an empty line into a temporary folder, and reads it into
 * the workspace. Viewers are parented to a plain main widget. Their questions, messages and file
 * requests go to ScriptedDialogs, which records them and answers from queued replies. The tests
 * cover Update, Save over the file or under a chosen name, failed saves, keeping the file's
 * encoding, and buttons that wait while a run holds the text.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include "persist/LanguageFile.h"
#include "tests/TestSupport.h"
#include "tests/gui/ScriptedDialogs.h"
#include "ui/dialogs/TextViewer.h"
#include "workspace/SourceText.h"

namespace quill::test {

class TextViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ws().LanguagesDir = QStringLiteral(QUILL_LANGUAGES_DIR);
        LoadLanguage(ws(), QStringLiteral("English"));
        ws().Updating = false;
        ws().DocumentsDir = tmp.path();
        ws().TextFileName = WriteFile(tmp, "source.txt", "first line\r\n\r\nsecond\r\n");
        // ReadText returns an empty string on success; the empty line of the file is not kept in
        // TextLines.
        ASSERT_EQ(ReadText(ws(), ws().TextFileName), "");
    }
    Workspace& ws() { return doc.ws(); }
    // A viewer as "Show text" opens it, with its editor holding `edit`.
    QPointer<ui::TextViewer> open(const QString& edit) {
        // The viewer is heap-allocated with main as its parent, so main deletes any viewer left
        // over. The QPointer turns null if the viewer deletes itself on closing, which is why
        // tests accept either null or hidden.
        auto* viewer = new ui::TextViewer(doc, dialogs, &main);
        viewer->show();
        // Set after show, so this replaces the text the viewer loaded from the workspace.
        viewer->editor()->setPlainText(edit);
        return viewer;
    }
    static QPushButton* button(ui::TextViewer* v, const char* name) {
        return v->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QTemporaryDir tmp;
    ui::Document doc;
    ScriptedDialogs dialogs;
    QWidget main;
};

TEST_F(TextViewerTest, ShowsTheSourceTextWithItsCounts) {
    ui::TextViewer viewer(doc, dialogs, &main);
    EXPECT_EQ(viewer.windowTitle(), "Text result");
    // The character count of 16 is "first line" (10) plus "second" (6); line breaks are not
    // counted.
    EXPECT_EQ(viewer.editor()->toPlainText(), "first line\nsecond");
    EXPECT_EQ(viewer.findChild<QLabel*>("TextViewerCountsLbl")->text(),
              "Number of lines: 1\nNumber of characters: 16");
    EXPECT_EQ(button(&viewer, "TextViewerUpdateBtn")->text(), "Update");
    EXPECT_EQ(button(&viewer, "TextViewerSaveBtn")->text(), "Save");
    EXPECT_EQ(button(&viewer, "TextViewerCloseBtn")->text(), "Cancel");
}

TEST_F(TextViewerTest, UpdateMakesTheEditTheSourceTextAndCloses) {
    const auto viewer = open("edited\nlines");
    button(viewer, "TextViewerUpdateBtn")->click();
    EXPECT_TRUE(ws().TextEdited);
    EXPECT_EQ(ws().TextLines, (QStringList{"edited", "lines"}));
    EXPECT_TRUE(viewer.isNull() || !viewer->isVisible());
    // Update changes only the workspace lines and leaves the file's bytes as they were.
    EXPECT_EQ(ReadBytes(ws().TextFileName), "first line\r\n\r\nsecond\r\n");
}

TEST_F(TextViewerTest, EachViewerSavesAndUpdatesItsOwnEdit) {
    const auto first = open("from the first");
    const auto second = open("from the second");
    // One queued true answers yes to the overwrite question.
    dialogs.answers = {true};
    button(first, "TextViewerSaveBtn")->click();
    EXPECT_EQ(
        dialogs.questions,
        QStringList{ws().TextFileName + "\nThe text has been changed.\nDo you want to save it?"});
    // The saved file ends its single line with CRLF.
    EXPECT_EQ(ReadBytes(ws().TextFileName), "from the first\r\n");
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->editor()->toPlainText(), "from the second");

    // A third window opened and closed meanwhile changes nothing for the second.
    const auto third = open("from the third");
    button(third, "TextViewerCloseBtn")->click();
    // Another viewer being cancelled does not disturb the second viewer; Update takes the second
    // viewer's own edit.
    button(second, "TextViewerUpdateBtn")->click();
    EXPECT_EQ(ws().TextLines, QStringList{"from the second"});
    EXPECT_TRUE(ws().TextEdited);
}

TEST_F(TextViewerTest, AFailedSaveKeepsTheEditAndTheSourceTextAndNamesTheFile) {
    // Runs once from unedited text and once after an earlier edit, so both starting states must
    // survive the failure.
    for (const bool editedBefore : {false, true}) {
        SCOPED_TRACE(editedBefore);
        if (editedBefore)
            UpdateEditedText(ws(), "an earlier edit");
        const QStringList linesBefore = ws().TextLines;
        // A text file whose folder has gone.
        ws().TextFileName = tmp.filePath("gone/source.txt");
        // TextSource equals the file name, so Save treats the text as that file's and asks before
        // overwriting it.
        ws().TextSource = ws().TextFileName;
        const auto viewer = open("the new edit");
        dialogs.answers = {true};
        button(viewer, "TextViewerSaveBtn")->click();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].contains(ws().TextFileName))
            << dialogs.messages[0].toStdString();
        dialogs.messages.clear();
        // The failure leaves TextEdited and TextLines as they were, and the viewer stays open with
        // the new edit.
        EXPECT_EQ(ws().TextEdited, editedBefore);
        EXPECT_EQ(ws().TextLines, linesBefore);
        ASSERT_FALSE(viewer.isNull());
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->editor()->toPlainText(), "the new edit");
        viewer->close();
    }
}

TEST_F(TextViewerTest, TheQuickTextIsSavedUnderANameTheUserChooses) {
    // With the box checked, UseQuickText makes QuickEdit the text, so Save must ask for a file
    // name instead of overwriting the text file.
    ws().panel.QuickBox = 1;
    ws().panel.QuickEdit = "quick";
    ASSERT_EQ(UseQuickText(ws()), "");
    const QString chosen = tmp.filePath("quick.txt");
    struct Case {
        ui::FileAnswer answer;
        bool written;
    };
    // An empty FileAnswer stands for a cancelled dialog: nothing is written and the viewer stays
    // open. A chosen name writes the file and closes the viewer.
    for (const Case& c : {Case{{}, false}, Case{{chosen, 0}, true}}) {
        SCOPED_TRACE(c.written);
        dialogs.fileRequests.clear();
        const auto viewer = open("quick, edited");
        dialogs.files = {c.answer};
        button(viewer, "TextViewerSaveBtn")->click();
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(dialogs.fileRequests[0].title, "Save file");
        EXPECT_EQ(dialogs.fileRequests[0].folder, ws().DocumentsDir);
        EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, "txt");
        EXPECT_TRUE(dialogs.questions.isEmpty());
        EXPECT_TRUE(dialogs.messages.isEmpty());
        // The text file the QuickText never came from is left alone.
        EXPECT_EQ(ReadBytes(ws().TextFileName), "first line\r\n\r\nsecond\r\n");
        // The chosen file is expected to read as empty when nothing was written.
        EXPECT_EQ(ReadBytes(chosen), c.written ? "quick, edited\r\n" : "");
        EXPECT_EQ(!viewer.isNull() && viewer->isVisible(), !c.written);
        if (!viewer.isNull())
            viewer->close();
    }
}

TEST_F(TextViewerTest, ItsButtonsWaitWhileARunOwnsTheText) {
    const auto viewer = open("edited");
    QSignalSpy finished(&doc, &ui::Document::runFinished);
    // The worker sleeps in 1 ms steps while KeepRunning is set, for at most 20000 steps, about 20
    // seconds.
    ASSERT_TRUE(doc.startRun(
        [](Workspace& w) {
            // Until cancelled (bounded, so that a lost cancel fails instead of hanging).
            for (int i = 0; i < 20000 && w.KeepRunning; ++i)
                QThread::msleep(1);
            return RunOutcome{true, true, {}};
        },
        nullptr));
    // While the run owns the text, only Cancel stays usable.
    EXPECT_FALSE(button(viewer, "TextViewerUpdateBtn")->isEnabled());
    EXPECT_FALSE(button(viewer, "TextViewerSaveBtn")->isEnabled());
    EXPECT_TRUE(button(viewer, "TextViewerCloseBtn")->isEnabled());
    doc.cancelRun();
    // The buttons come back only after runFinished has been emitted.
    ASSERT_TRUE(finished.wait());
    EXPECT_TRUE(button(viewer, "TextViewerUpdateBtn")->isEnabled());
    EXPECT_TRUE(button(viewer, "TextViewerSaveBtn")->isEnabled());
}

} // namespace quill::test

namespace quill::test {

// The QuickText of a run, shown after its box was unchecked again, is not the file's text: Save
// asks for a name and leaves the text file alone.
TEST_F(TextViewerTest, TheQuickTextOfARunIsNeverSavedOverTheTextFile) {
    const QByteArray before = ReadBytes(ws().TextFileName);
    ws().panel.QuickEdit = "QUILL  Zeta";
    ws().panel.QuickBox = 1;
    ASSERT_EQ(UseQuickText(ws()), "");
    // The box is unchecked after the run took the quick text, so the shown text is still not the
    // file's.
    ws().panel.QuickBox = 0;
    const auto viewer = open("QUILL  Zeta");
    const QString other = tmp.filePath("quick.txt");
    dialogs.files.push_back({other, 0});
    // Called directly rather than through the Save button.
    viewer->saveEditedText();
    EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions.join('\n').toStdString();
    EXPECT_EQ(ReadBytes(tmp.filePath("source.txt")), before);
    EXPECT_EQ(ReadBytes(other), "QUILL  Zeta\r\n");
    // After saving, TextSource points at the chosen file.
    EXPECT_EQ(ws().TextSource, other);
}

// Saved over its file, a text keeps the file's encoding and line ends; the question names it.
TEST_F(TextViewerTest, SavingOverTheFileKeepsItsEncodingAndLineEnds) {
    // Each case's name gives its encoding and line ending. The saved bytes must keep the
    // byte-order mark, the line ending style and whether the last line ended with a break.
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray saved; // after "é" is added to the last line
    } cases[] = {
        {"lf.txt", "one\ntwo\n", "one\ntwo\xC3\xA9\n"},
        {"bom.txt", "\xEF\xBB\xBFone\r\ntwo", "\xEF\xBB\xBFone\r\ntwo\xC3\xA9"},
        {"cp1252.txt", "caf\xE9\rtwo\r", "caf\xE9\rtwo\xE9\r"},
        {"utf16.txt", QByteArray("\xFF\xFEo\0n\0e\0\n\0", 10),
         QByteArray("\xFF\xFEo\0n\0e\0\xE9\0\n\0", 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws().TextFileName = WriteFile(tmp, c.name, c.bytes);
        ASSERT_EQ(ReadText(ws(), ws().TextFileName), "");
        // "é" is appended to the last line, so the encoding must represent a non-ASCII character.
        const auto viewer = open(ws().TextLines.join('\n') + QStringLiteral("é"));
        dialogs.answers.push_back(true);
        viewer->saveEditedText();
        ASSERT_FALSE(dialogs.questions.isEmpty());
        // The question starts with the name of the file being overwritten.
        EXPECT_TRUE(dialogs.questions.last().startsWith(ws().TextFileName));
        EXPECT_EQ(ReadBytes(ws().TextFileName), c.saved);
    }
}

} // namespace quill::test
