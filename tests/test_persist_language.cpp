/*
 * Checks the language files: each key is read only from its own section, blanks are added around
 * some texts, English fills in for a missing language or text, overlong texts are cut, and
 * languages are listed from a folder. The shipped English and Deutsch files are checked against
 * every key the program uses.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persist/Catalogues.h"
#include "persist/IniFile.h"
#include "persist/LanguageFile.h"

using namespace quill;
using quill::test::WriteFile;

namespace {
QString shippedLanguage(const QString& name) {
    return QStringLiteral(QUILL_LANGUAGES_DIR "/") + name + ".lan";
}
} // namespace

// The cases show keys 10 and 254 taking one blank in front, 62 and 255 one on each side, and 1 and
// 300 none. An empty text still gets its blanks, so key 62 turns an empty text into two blanks.
TEST(LanguageFile, BlanksAreAddedInFrontOrOnBothSides) {
    const struct {
        int key;
        const char* text;
        const char* padded;
    } cases[] = {
        {1, "Initial font", "Initial font"},
        {1, "", ""},
        {10, "b/w", " b/w"},
        {10, "", " "},
        {62, "Colour source", " Colour source "},
        {62, "", "  "},
        {254, "Ready", " Ready"},
        {255, "Update", " Update "},
        {300, "x", "x"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString section = LanguageSection(c.key);
        const QString path =
            WriteFile(dir, "p.lan",
                      QStringLiteral("[%1]\n%2=%3\n").arg(section).arg(c.key).arg(c.text).toUtf8());
        std::vector<QString> texts = ReadLanguageTexts(path);
        PadLanguageTexts(texts);
        EXPECT_EQ(texts[c.key], c.padded) << c.key << " '" << c.text << "'";
    }
}

TEST(LanguageFile, AKeyIsReadOnlyFromItsOwnSection) {
    QTemporaryDir dir;
    // Key 250 is put in [interface] and key 1 also in [messages], so 250 reads empty and 1 keeps
    // its interface text; [other] is never read.
    const QString path = WriteFile(dir, "x.lan",
                                   "[interface]\n250=Start\n1=One\n[messages]\n1=Wrong\n"
                                   "200=Mosaic\n[temporary]\n270=Cancel\n[other]\n4=No\n");
    const std::vector<QString> texts = ReadLanguageTexts(path);
    EXPECT_EQ(texts[250], "");
    EXPECT_EQ(texts[1], "One");
    EXPECT_EQ(texts[200], "Mosaic");
    EXPECT_EQ(texts[270], "Cancel");
    EXPECT_EQ(texts[4], "");
}

TEST(LanguageFile, ShippedLanguagesFillEveryKeyTheProgramShowsInItsOwnSection) {
    for (const QString name : {"English", "Deutsch"}) {
        const IniFile ini(shippedLanguage(name));
        ASSERT_TRUE(ini.exists()) << name.toStdString();
        for (const int key : UsedLanguageKeys()) {
            const QString k = QString::number(key);
            EXPECT_FALSE(ini.value(LanguageSection(key), k).isEmpty())
                << name.toStdString() << " key " << key;
        }
        // The reverse check: a key placed in one of the three sections must belong to it, or it
        // would never be read.
        for (const QString section : {"interface", "messages", "temporary"})
            for (const QString& k : ini.keys(section))
                EXPECT_EQ(LanguageSection(k.toInt()), section)
                    << name.toStdString() << " key " << k.toStdString();
        const std::vector<QString> texts = ReadLanguageTexts(shippedLanguage(name));
        EXPECT_TRUE(texts[261].contains("25")) << name.toStdString();
    }
}

TEST(LanguageFile, AMissingLanguageFallsBackToEnglish) {
    QTemporaryDir dir;
    QFile::copy(shippedLanguage("English"), dir.filePath("English.lan"));
    QFile::copy(shippedLanguage("Deutsch"), dir.filePath("Deutsch.lan"));
    Workspace ws;
    ws.LanguagesDir = dir.path();
    // LoadLanguage returns the name it loaded, and the texts come already padded, as " s/w" shows.
    EXPECT_EQ(LoadLanguage(ws, "Deutsch"), "Deutsch");
    EXPECT_EQ(ws.LangText(31), "Helligkeit");
    EXPECT_EQ(ws.LangText(10), " s/w");
    // An unknown name loads English in its place, and the earlier language's texts give way to the
    // English ones.
    EXPECT_EQ(LoadLanguage(ws, "Klingon"), "English");
    EXPECT_EQ(ws.LangText(31), "Brightness");
    EXPECT_EQ(ws.LangText(10), " b/w");

    // No language file at all: the English texts built into the program.
    Workspace bare;
    bare.LanguagesDir = dir.filePath("missing");
    // With no language folder at all, the texts come from the program itself and the reported name
    // is English.
    EXPECT_EQ(LoadLanguage(bare, "Deutsch"), "English");
    EXPECT_EQ(bare.LangText(4), "Start Text Mosaic");
}

TEST(LanguageFile, FolderListsAreFilesOnlySortedWithoutRegardToCase) {
    QTemporaryDir dir;
    for (const char* name :
         {"deutsch.lan", "English.lan", "Afrikaans.lan", "notes.txt", "x.y.lan", ".lan"})
        WriteFile(dir, name, "");
    QDir(dir.path()).mkdir("Folder.lan");
    // Only the last extension goes, so x.y.lan lists as x.y. The file .lan would give an empty
    // name and is left out, as are the folder and notes.txt.
    EXPECT_EQ(ListLanguages(dir.path()), QStringList({"Afrikaans", "deutsch", "English", "x.y"}));
    EXPECT_EQ(ListLanguages(dir.filePath("missing")), QStringList());
}

TEST(Catalogues, StripExtensionRemovesTheLastOneOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"English.lan", "English"},   {"a.b.lan", "a.b"},         {".lan", ""}, {"plain", "plain"},
        {"dir.d/file", "dir.d/file"}, {"t_brick.jpg", "t_brick"}, {"", ""}};
    for (const auto& [name, stripped] : cases)
        EXPECT_EQ(StripExtension(name), stripped) << name;
}

TEST(LanguageFile, MessagesAFileLacksComeInEnglishEvenFromAnOldEnglishFile) {
    // Files made for the first 300 keys alone: a translation and an English file beside it.
    QTemporaryDir dir;
    WriteFile(dir, "English.lan", "[interface]\n31=Brightness\n");
    WriteFile(dir, "Old.lan", "[interface]\n31=Hellig\n");
    for (const char* name : {"Old", "English"}) {
        Workspace ws;
        ws.LanguagesDir = dir.path();
        EXPECT_EQ(LoadLanguage(ws, name), name);
        const QString message = ws.LangText(kMsgNoSuchTextFile).arg("t.txt");
        EXPECT_FALSE(message.contains("message")) << name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains("t.txt")) << name;
    }
}

TEST(LanguageFile, OverlongTextsAreCutWithOneNoteNamingTheFile) {
    QTemporaryDir dir;
    // Keys 4 and 5 each hold a mebibyte of x, far beyond kMaxLanguageText; key 31 shows the rest
    // of the file is still read.
    const QByteArray huge(1 << 20, 'x');
    const QString file =
        WriteFile(dir, "Long.lan", "[interface]\n4=" + huge + "\n5=" + huge + "\n31=Short\n");
    Workspace ws;
    ws.LanguagesDir = dir.path();
    QStringList notes;
    EXPECT_EQ(LoadLanguage(ws, "Long", &notes), "Long");
    EXPECT_EQ(ws.LangText(4), QString(kMaxLanguageText, 'x'));
    EXPECT_EQ(ws.LangText(31), "Short");
    // Both cut keys share one note that starts with the file's path and lists them as "4, 5".
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith(file) && notes[0].contains("4, 5")) << notes[0].toStdString();
}
