#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "persist/LanguageFile.h"
#include "workspace/SourceText.h"

using namespace quill;
using namespace quill::test;

namespace {
std::vector<int> OrderedPart(const Workspace& ws) {
    return std::vector<int>(ws.LengthOrder.begin() + 1, ws.LengthOrder.end());
}
} // namespace

TEST(ReadText, DropsEmptyLinesAndCounts) {
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        QStringList lines;
        int charCount;
    };
    // The cases cover plain and CRLF line ends, a UTF-16 little-endian file with its byte-order
    // mark, bytes that are not valid UTF-8 and so read as Windows-1252, and a four-byte UTF-8
    // character. The count is of characters: café plus the three Windows-1252 characters give 7,
    // and the emoji, two UTF-16 units, counts once.
    const Case cases[] = {
        {"a\n\n\nb", {"a", "b"}, 2},
        {"a\r\n\r\n\r\nb\r\n", {"a", "b"}, 2},
        {"only line", {"only line"}, 9},
        {QByteArray("\xFF\xFE") + QByteArray("x\0\n\0\n\0y\0", 8), {"x", "y"}, 2},
        {"caf\xE9\n\xE2\x82\xAC",
         {QString::fromUtf8("café"), QString::fromUtf8("â‚¬")},
         7}, // not UTF-8: Windows-1252
        {"\xF0\x9F\x98\x80 ok",
         {QString::fromUtf8("\xF0\x9F\x98\x80 ok")},
         4}, // one character, two units
        {"\n\n\n", {}, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        Workspace ws;
        LoadLanguage(ws, "English");
        const QString path = WriteFile(dir, QString("t%1.txt").arg(i++), c.bytes);
        ASSERT_EQ(ReadText(ws, path).toStdString(), "") << c.bytes.toHex().toStdString();
        EXPECT_EQ(ws.TextLines, c.lines) << c.bytes.toHex().toStdString();
        // With no lines left, TextLastIndex is -1.
        EXPECT_EQ(ws.TextLastIndex, int(c.lines.size()) - 1);
        EXPECT_EQ(ws.TextCharCount, c.charCount) << c.bytes.toHex().toStdString();
        EXPECT_EQ(NrCharLabel(ws), QString("Number of characters: %1").arg(c.charCount));
        // HasUsableText is true exactly when at least one line survives.
        EXPECT_EQ(HasUsableText(ws), !c.lines.isEmpty());
        if (c.lines.size() <= 1) {
            EXPECT_TRUE(OrderedPart(ws).empty()); // line 0 is never indexed
        }
    }
}

TEST(ReadText, IndexesLinesByLengthWithoutLineZero) {
    QTemporaryDir dir;
    Workspace ws;
    ASSERT_EQ(ReadText(ws, WriteFile(dir, "len.txt", "12345\n123\n123456789\n1\n")).toStdString(),
              "");
    ASSERT_EQ(ws.TextLastIndex, 3);
    EXPECT_EQ(OrderedPart(ws), (std::vector<int>{3, 1, 2}));
}

TEST(ReadText, AMissingFileIsReportedAndChangesNothing) {
    QTemporaryDir dir;
    Workspace ws;
    LoadLanguage(ws, "English");
    ASSERT_EQ(ReadText(ws, WriteFile(dir, "keep.txt", "one\ntwo\n")).toStdString(), "");
    const QString missing = dir.filePath("missing.txt");
    // A missing file and a folder path both fail and keep the two lines loaded before.
    for (const QString& path : {missing, dir.path()}) {
        const QString error = ReadText(ws, path);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(ws.TextLines, (QStringList{"one", "two"}));
        EXPECT_EQ(ws.TextLastIndex, 1);
        EXPECT_EQ(ws.TextCharCount, 6);
    }
    // An empty path is also an error and changes nothing.
    EXPECT_FALSE(ReadText(ws, QString()).isEmpty());
    EXPECT_EQ(ws.TextLines, (QStringList{"one", "two"}));
}

TEST(ReadText, LoadsMoreThan32767Lines) {
    QTemporaryDir dir;
    QByteArray bytes;
    qint64 chars = 0;
    for (int i = 0; i < 40000; ++i) {
        // Lines of varying lengths, all ASCII, so the byte count equals the character count.
        const QByteArray line = "line " + QByteArray::number(i % 977) + QByteArray(i % 13, 'x');
        chars += line.size();
        bytes += line + "\n";
    }
    Workspace ws;
    ASSERT_EQ(ReadText(ws, WriteFile(dir, "long.txt", bytes)).toStdString(), "");
    EXPECT_EQ(ws.TextLastIndex, 39999);
    EXPECT_EQ(ws.TextCharCount, chars);
    ASSERT_EQ(ws.LengthOrder.size(), 40000u);
    // From entry 1 on, each indexed line is no longer than the next.
    for (int i = 2; i <= 39999; ++i)
        ASSERT_LE(ws.TextLines[ws.LengthOrder[i - 1]].size(),
                  ws.TextLines[ws.LengthOrder[i]].size())
            << i;
}

TEST(UseQuickText, TakesTheLinesAsTyped) {
    Workspace ws;
    // Counts set beforehand show that UseQuickText leaves them alone.
    ws.TextLastIndex = 5;
    ws.TextCharCount = 55;
    ws.panel.QuickBox = 1;
    ws.panel.QuickEdit = "first\n\nthird";
    ASSERT_EQ(UseQuickText(ws).toStdString(), "");
    // Unlike ReadText, the typed lines keep their empty line.
    EXPECT_EQ(ws.TextLines, (QStringList{"first", "", "third"}));
    EXPECT_EQ(ws.panel.QuickBox, 1);
    EXPECT_EQ(ws.TextLastIndex, 5); // the counts are not updated
    EXPECT_EQ(ws.TextCharCount, 55);
}

TEST(UseQuickText, AnEmptyBoxFallsBackToTheFileAndUnchecksQuickBox) {
    QTemporaryDir dir;
    Workspace ws;
    LoadLanguage(ws, "English");
    ws.TextFileName = WriteFile(dir, "source.txt", "from the file\n");
    ws.panel.QuickBox = 1;
    ws.panel.QuickEdit = "";
    // With an empty box the file is read instead and QuickBox is cleared.
    ASSERT_EQ(UseQuickText(ws).toStdString(), "");
    EXPECT_EQ(ws.TextLines, QStringList{"from the file"});
    EXPECT_EQ(ws.panel.QuickBox, 0);

    ws.panel.QuickBox = 1;
    ws.TextFileName = dir.filePath("gone.txt");
    // When the file is also gone, the error names it, QuickBox is still cleared and the earlier
    // lines stay.
    const QString error = UseQuickText(ws);
    EXPECT_TRUE(error.contains(ws.TextFileName)) << error.toStdString();
    EXPECT_EQ(ws.panel.QuickBox, 0);
    EXPECT_EQ(ws.TextLines, QStringList{"from the file"});
}

TEST(EditedText, UpdateKeepsTheEditUntilTheFileIsReopened) {
    QTemporaryDir dir;
    Workspace ws;
    ws.TextFileName = WriteFile(dir, "source.txt", "file line\n");
    ASSERT_EQ(ReadText(ws, ws.TextFileName).toStdString(), "");

    // UpdateEditedText splits on CRLF and keeps the empty line until the next ReadText.
    UpdateEditedText(ws, "edited\r\n\r\nsecond");
    EXPECT_TRUE(ws.TextEdited);
    EXPECT_EQ(ws.TextLines, (QStringList{"edited", "", "second"}));
    // The next run reads the text again: the edit stays, and is now counted and cleaned.
    ASSERT_EQ(ReadText(ws, ws.TextFileName).toStdString(), "");
    EXPECT_EQ(ws.TextLines, (QStringList{"edited", "second"}));
    EXPECT_EQ(ws.TextLastIndex, 1);
    // edited and second give 6 + 6 = 12 characters.
    EXPECT_EQ(ws.TextCharCount, 12);
    // Even while the file is gone.
    QFile::remove(ws.TextFileName);
    EXPECT_EQ(ReadText(ws, ws.TextFileName).toStdString(), "");
    EXPECT_EQ(ws.TextLines, (QStringList{"edited", "second"}));
}

TEST(EditedText, SaveAsksAndWritesOnlyOnYes) {
    QTemporaryDir dir;
    Workspace ws;
    ws.TextFileName = WriteFile(dir, "source.txt", "old\n");
    // Entries 259 and 260 become the second and third lines of the question, after the file name.
    ws.LangTexts[259] = "Save the text?";
    ws.LangTexts[260] = "The file will be replaced.";
    UpdateEditedText(ws, "draft");

    QString asked;
    EXPECT_EQ(SaveEditedText(ws, "new one\nnew two",
                             [&](const QString& q) {
                                 asked = q;
                                 // Answering no returns no error, clears TextEdited and leaves the
                                 // file as it was.
                                 return false;
                             }),
              QString());
    EXPECT_EQ(asked, ws.TextFileName + "\nSave the text?\nThe file will be replaced.");
    EXPECT_FALSE(ws.TextEdited);
    ASSERT_EQ(ReadText(ws, ws.TextFileName).toStdString(), "");
    EXPECT_EQ(ws.TextLines, QStringList{"old"}); // No: the edit is dropped at the next read

    // Answering yes writes the text, and the non-ASCII ö reads back unchanged.
    EXPECT_EQ(SaveEditedText(ws, QString::fromUtf8("new one\nnöw two"),
                             [](const QString&) { return true; }),
              QString());
    ASSERT_EQ(ReadText(ws, ws.TextFileName).toStdString(), "");
    EXPECT_EQ(ws.TextLines, (QStringList{"new one", QString::fromUtf8("nöw two")}));

    // A path inside folders that do not exist cannot be written, so the error names it.
    ws.TextFileName = dir.filePath("no/such/folder/t.txt");
    const QString error = SaveEditedText(ws, "x", [](const QString&) { return true; });
    EXPECT_TRUE(error.contains(ws.TextFileName)) << error.toStdString();
}
