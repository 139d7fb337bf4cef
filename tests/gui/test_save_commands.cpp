/*
 * Tests the save commands and the result-file openers against scripted dialogs, which answer file
 * requests and yes/no questions from queues and record every request, question and message. The
 * fixture points the pictures folder into a temporary folder and gives the workspace a small
 * viewer picture and two-line text and HTML pads, so every save has something to write. The save
 * tests cover how the chosen filter fixes format and extension, the replace question for a name
 * the extension rules produce, saves into a missing folder, and the text and HTML files. The
 * result-file tests catch file URLs instead of letting the desktop open them.
 */
#include <QDesktopServices>
#include <QDir>
#include <QImageReader>
#include <QUrl>
#include <gtest/gtest.h>

#include "persist/LanguageFile.h"
#include "tests/TestSupport.h"
#include "tests/gui/ScriptedDialogs.h"
#include "ui/commands/ResultFiles.h"
#include "ui/commands/SaveCommands.h"

namespace quill::test {

// Collects the addresses handed to the desktop instead of starting programs.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // QDesktopServices invokes the handler's slot by name, so the slot must be called open and
    // take a QUrl.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Unset again, so a later test does not send its URLs to a deleted object.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls << url; }
};

class SaveCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ws().LanguagesDir = QStringLiteral(QUILL_LANGUAGES_DIR);
        LoadLanguage(ws(), QStringLiteral("English"));
        ws().Updating = false;
        ws().PicturesDir = tmp.filePath("Pictures");
        ASSERT_TRUE(QDir().mkpath(ws().PicturesDir));
        QImage shown(12, 8, QImage::Format_ARGB32);
        shown.fill(qRgb(200, 30, 40));
        ws().ViewerImage = shown;
        ws().TextPadLines = QStringList{"ab", "cd"};
        ws().HTMLPadLines = QStringList{"<html>", "</html>"};
    }
    Workspace& ws() { return doc.ws(); }
    QString picture(const QString& name) const { return doc.ws().PicturesDir + "/" + name; }
    // The format is read from the file itself, so the extension alone cannot pass the check; a
    // file that was not written gives an empty name.
    static QByteArray formatOf(const QString& path) { return QImageReader(path).format(); }

    QTemporaryDir tmp;
    ui::Document doc;
    ScriptedDialogs dialogs;
    // Declared after the document and dialogs it is given, so both exist when it is built.
    ui::SaveCommands saves{doc, dialogs, nullptr};
};

TEST_F(SaveCommandsTest, ThePictureFilterDecidesFormatAndExtension) {
    struct Case {
        const char* typed;
        int filter;
        const char* written;
        const char* format;
    };
    // The filter, not the typed extension, decides: filter 0 writes JPEG, 1 BMP and 2 PNG, so
    // "x.png" under filter 0 becomes x.jpg and "z" gains ".jpg".
    for (const Case& c : std::vector<Case>{{"x.png", 0, "x.jpg", "jpeg"},
                                           {"x.png", 1, "x.bmp", "bmp"},
                                           {"y.jpg", 2, "y.png", "png"},
                                           {"z", 0, "z.jpg", "jpeg"}}) {
        SCOPED_TRACE(c.typed);
        dialogs.fileRequests.clear();
        // Each queued entry is the path the dialog returns together with the filter index chosen
        // in it.
        dialogs.files = {{picture(c.typed), c.filter}};
        saves.savePicture();
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        const ui::FileRequest& asked = dialogs.fileRequests[0];
        EXPECT_EQ(asked.title, "Save file");
        EXPECT_EQ(asked.folder, ws().PicturesDir);
        EXPECT_EQ(asked.filters, ui::SaveCommands::pictureFilters());
        // Every request opens on the first filter, whatever the previous save chose.
        EXPECT_EQ(asked.filterIndex, 0);
        EXPECT_EQ(formatOf(picture(c.written)), c.format);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
        EXPECT_TRUE(dialogs.questions.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(picture("x.png")));
}

TEST_F(SaveCommandsTest, AFileTheExtensionRulesPutInPlaceOfTheConfirmedNameIsAskedAbout) {
    struct Case {
        const char* what;
        void (ui::SaveCommands::*save)();
        const char* confirmed;
        const char* written;
    };
    for (const Case& c :
         {Case{"picture", &ui::SaveCommands::savePicture, "x.png", "x.jpg"},
          Case{"metafile", &ui::SaveCommands::saveAsMetaFile, "art.wmf", "art.emf"}}) {
        SCOPED_TRACE(c.what);
        const QString target = picture(c.written);
        // An older file already sits at the name the extension rules produce, not at the name the
        // dialog confirmed.
        WriteFile(tmp, QStringLiteral("Pictures/") + c.written, "old");
        // No: the file stays as it was.
        dialogs.files = {{picture(c.confirmed), 0}};
        dialogs.answers = {false};
        (saves.*c.save)();
        ASSERT_EQ(dialogs.questions.size(), 1);
        // The question is the full path of the file that would be replaced, then the question on
        // its own line.
        EXPECT_EQ(dialogs.questions[0], target + "\nDo you want to replace it?");
        EXPECT_EQ(ReadBytes(target), "old");
        // Yes: replaced.
        dialogs.files = {{picture(c.confirmed), 0}};
        dialogs.answers = {true};
        (saves.*c.save)();
        EXPECT_EQ(dialogs.questions.size(), 2);
        EXPECT_NE(ReadBytes(target), "old");
        // The name the dialog confirmed itself: the dialog has asked already.
        dialogs.files = {{target, 0}};
        (saves.*c.save)();
        EXPECT_EQ(dialogs.questions.size(), 2);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
        dialogs.questions.clear();
    }
}

TEST_F(SaveCommandsTest, ASaveIntoAMissingFolderIsReportedAndChangesNothing) {
    struct Case {
        const char* what;
        void (ui::SaveCommands::*save)();
        const char* typed;
        const char* named;
    };
    const QString missing = tmp.filePath("missing");
    // The message names the file after the extension rules, so "p.png" is reported as p.jpg and
    // "m" as m.emf; the folder must not be created along the way.
    for (const Case& c : {Case{"picture", &ui::SaveCommands::savePicture, "p.png", "p.jpg"},
                          Case{"metafile", &ui::SaveCommands::saveAsMetaFile, "m", "m.emf"},
                          Case{"svg", &ui::SaveCommands::saveAsSVG, "s.svg", "s.svg"},
                          Case{"text", &ui::SaveCommands::saveText, "t.txt", "t.txt"},
                          Case{"html", &ui::SaveCommands::saveHTML, "h.htm", "h.htm"}}) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        dialogs.files = {{missing + "/" + c.typed, 0}};
        (saves.*c.save)();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].contains(missing + "/" + c.named))
            << dialogs.messages[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    // No save of the loop wrote anything into the pictures folder either.
    EXPECT_EQ(QDir(ws().PicturesDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

TEST_F(SaveCommandsTest, SaveTextAndSaveHTMLWriteTheResultLists) {
    struct Case {
        void (ui::SaveCommands::*save)();
        const char* name;
        int filter;
        const char* suffix;
        QByteArray bytes;
    };
    // Each pad line is written followed by CR LF; the text save opens on filter 0 with suffix txt,
    // the HTML save on filter 1 with htm.
    for (const Case& c :
         {Case{&ui::SaveCommands::saveText, "rows.txt", 0, "txt", "ab\r\ncd\r\n"},
          Case{&ui::SaveCommands::saveHTML, "page.htm", 1, "htm", "<html>\r\n</html>\r\n"}}) {
        SCOPED_TRACE(c.name);
        dialogs.fileRequests.clear();
        dialogs.files = {{picture(c.name), 0}};
        (saves.*c.save)();
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(dialogs.fileRequests[0].folder, ws().PicturesDir);
        EXPECT_EQ(dialogs.fileRequests[0].filters, ui::SaveCommands::textFilters());
        EXPECT_EQ(dialogs.fileRequests[0].filterIndex, c.filter);
        EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, c.suffix);
        EXPECT_EQ(ReadBytes(picture(c.name)), c.bytes);
        // Cancelled: nothing is written.
        QFile::remove(picture(c.name));
        // An empty entry is the dialog cancelled: the command must write nothing.
        dialogs.files = {{}};
        (saves.*c.save)();
        EXPECT_FALSE(QFileInfo::exists(picture(c.name)));
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
}

class ResultFilesTest : public SaveCommandsTest {
  protected:
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(picture(name)); }
    // A completed run that carries no message, unlike the refused outcome used further down.
    static RunOutcome completed() { return {true, false, {}}; }
    UrlCatcher opened;
};

TEST_F(ResultFilesTest, AnASCIIRunOpensTheFilesItsBoxesAskedFor) {
    struct Case {
        int note, html;
        QList<QUrl> urls;
    };
    // The boxes are crossed: with both off nothing opens, and with both on the text file opens
    // before the HTML file.
    for (const Case& c :
         {Case{0, 0, {}}, Case{1, 0, {url(kTextPadResultName)}}, Case{0, 1, {url(kHTMLResultName)}},
          Case{1, 1, {url(kTextPadResultName), url(kHTMLResultName)}}}) {
        // The trace number is 10 times the note box plus the HTML box, so 11 means both boxes
        // ticked.
        SCOPED_TRACE(c.note * 10 + c.html);
        opened.urls.clear();
        ws().panel.NoteBox = c.note;
        ws().panel.HTMLBox = c.html;
        ui::ShowWindowsFile_1(doc, dialogs, nullptr, completed());
        EXPECT_EQ(opened.urls, c.urls);
    }
    // After the runs both result files hold the pads' lines, each ending in CR LF.
    EXPECT_EQ(ReadBytes(picture(kTextPadResultName)), "ab\r\ncd\r\n");
    EXPECT_EQ(ReadBytes(picture(kHTMLResultName)), "<html>\r\n</html>\r\n");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
}

TEST_F(ResultFilesTest, TheTextArtButtonsOpenTheFileThisRunWrote) {
    struct Case {
        TextArtSender sender;
        QString name;
        QByteArray bytes;
    };
    for (const Case& c :
         {Case{TextArtSender::NotePadBtn, kTextPadResultName, "ab\r\ncd\r\n"},
          Case{TextArtSender::BrowserBtn, kHTMLResultName, "<html>\r\n</html>\r\n"}}) {
        SCOPED_TRACE(c.name.toStdString());
        opened.urls.clear();
        // The earlier run's content must be replaced before the file opens, so the button never
        // shows stale rows.
        WriteFile(tmp, "Pictures/" + c.name, "from an earlier run");
        ui::ShowWindowsFile_2(doc, dialogs, nullptr, completed(), c.sender);
        EXPECT_EQ(opened.urls, QList<QUrl>{url(c.name)});
        EXPECT_EQ(ReadBytes(picture(c.name)), c.bytes);
    }
    opened.urls.clear();
    // A sender that is neither button writes nothing to open.
    ui::ShowWindowsFile_2(doc, dialogs, nullptr, completed(), TextArtSender::None);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(ResultFilesTest, NothingIsOpenedWhenTheRunOrTheWriteFailed) {
    ws().panel.NoteBox = 1;
    ws().panel.HTMLBox = 1;
    WriteFile(tmp, "Pictures/" + kTextPadResultName, "from an earlier run");
    WriteFile(tmp, "Pictures/" + kHTMLResultName, "from an earlier run");
    // A run that refused to start made no rows: the earlier run's files stay closed.
    const RunOutcome refused{true, false, "no source picture is open: open a picture first"};
    // With the refusal message set, neither opener writes or opens anything, although both boxes
    // are ticked.
    ui::ShowWindowsFile_1(doc, dialogs, nullptr, refused);
    ui::ShowWindowsFile_2(doc, dialogs, nullptr, refused, TextArtSender::BrowserBtn);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_EQ(ReadBytes(picture(kTextPadResultName)), "from an earlier run");

    // A pictures folder that cannot be made: reported, nothing opened.
    const QString blocked = WriteFile(tmp, "blocked", "a file, not a folder");
    // A regular file sits where the folder's parent would be, so the pictures folder cannot be
    // made; each of the two calls reports once, naming the folder.
    ws().PicturesDir = blocked + "/Pictures";
    ui::ShowWindowsFile_1(doc, dialogs, nullptr, completed());
    ui::ShowWindowsFile_2(doc, dialogs, nullptr, completed(), TextArtSender::NotePadBtn);
    EXPECT_TRUE(opened.urls.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 2);
    for (const QString& m : dialogs.messages)
        EXPECT_TRUE(m.contains(ws().PicturesDir)) << m.toStdString();
}

// A desktop without a program for text files left only a line on the terminal.
TEST_F(ResultFilesTest, ADesktopWithoutAProgramForTheFileIsToldNamingTheWrittenFile) {
    // An opener that returns false stands for a desktop with no program for the file; the empty
    // function afterwards restores the default for later tests.
    ui::SetResultFileOpener([](const QUrl&) { return false; });
    ui::ShowWindowsFile_2(doc, dialogs, nullptr, completed(), TextArtSender::NotePadBtn);
    ui::SetResultFileOpener({});
    EXPECT_EQ(ReadBytes(picture(kTextPadResultName)), "ab\r\ncd\r\n");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(picture(kTextPadResultName)))
        << dialogs.messages[0].toStdString();
    // The file is still written, and the user is warned, with the written file's path, rather than
    // sent an error.
    EXPECT_EQ(dialogs.kinds[0], ui::MessageKind::Warning);
}

} // namespace quill::test

#include "test_save_commands.moc"
