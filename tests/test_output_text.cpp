/*
 * Tests the text exports. WriteTextLines writes UTF-8 lines, each ending in CR LF, and names the
 * file when a write fails. PrepareHTMLPad builds the exact head and tail of the HTML page. The
 * fixed result files are written according to the check boxes or a single sender button, and
 * AnsiText renders a grid of coloured cells as true-colour terminal codes.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/HTMLPad.h"
#include "output/AnsiText.h"
#include "output/TextExport.h"

using namespace quill;
using namespace quill::test;

namespace {

// Unreadable files give the "<missing>" marker, so a failed open cannot pass as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(TextExport, LinesEndInCrLfAsUtf8WithoutBom) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("out.txt");
    // é is written as C3 A9 and U+2588 as E2 96 88; the empty middle line still gets its CR LF and
    // no byte-order mark comes first.
    ASSERT_EQ(WriteTextLines({"ab", "", "\u00e9\u2588"}, path), "");
    EXPECT_EQ(readAll(path), QByteArray("ab\r\n\r\n\xC3\xA9\xE2\x96\x88\r\n"));
    // An empty list leaves an empty file, replacing the three lines written before.
    ASSERT_EQ(WriteTextLines({}, path), "");
    EXPECT_EQ(readAll(path), QByteArray());
}

TEST(TextExport, AFailedWriteNamesTheFile) {
    QTemporaryDir tmp;
    const QString missing = tmp.filePath("no/such/folder/out.htm");
    // The parent folders do not exist and are not created here; the error message contains the
    // full path.
    EXPECT_TRUE(WriteTextLines({"x"}, missing).contains(missing));
    // A file that cannot replace the old one leaves it as it was (the target is a folder).
    const QString folder = tmp.filePath("taken");
    QDir().mkdir(folder);
    // A folder cannot be replaced by a file, so the write fails, names the target, and the folder
    // stays a folder.
    EXPECT_TRUE(WriteTextLines({"x"}, folder).contains(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(TextExport, PageHeadAndTailAreExact) {
    Workspace ws;
    ws.TargetBmp.font.size = 10;
    ws.TargetBmp.setSize(400, 50);
    // The width of "M" is measured on the same target, so the table width below is lrint(400 / mw)
    // + 40.
    const int mw = ws.TargetBmp.textWidth(u"M");
    // Called first with 3, the empty pad gains nothing; 1 and then 2 give the head and the tail,
    // with nothing between <pre> and </pre>.
    PrepareHTMLPad(ws, 3);
    EXPECT_TRUE(ws.HTMLPadLines.isEmpty());
    PrepareHTMLPad(ws, 1);
    PrepareHTMLPad(ws, 2);
    const QStringList expected = {
        "<html>",
        "<head>",
        "<title>HTML Result</title>",
        "<meta name=\"generator\" content=\"Quillomat Pro: ASCII-art result\" />",
        "<style type=\"text/css\">",
        "c1{color:#000;}",
        "</style>",
        "</head>",
        "<body "
        "style=\"font-family:Fixedsys;font-size:8pt;color:#000000;background-color:#FFFFFF\">",
        QStringLiteral("<table width=\"%1\">").arg(std::lrint(400.0 / mw) + 40),
        "<span class=\"c1\">",
        "<pre>",
        "</pre>",
        "</span>",
        "</table>",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(ws.HTMLPadLines, expected);
}

TEST(TextExport, FixedResultFilesFollowTheCheckBoxesAndTheButton) {
    QTemporaryDir tmp;
    Workspace ws;
    // The Pictures folder does not exist yet, so the save must create it.
    ws.PicturesDir = tmp.filePath("Pictures"); // made when missing
    ws.TextPadLines = QStringList{"t"};
    ws.HTMLPadLines = QStringList{"h"};
    QStringList written;
    // With both check boxes off, nothing is written and the call still succeeds.
    ASSERT_EQ(SaveASCIIResultFiles(ws, &written), "");
    EXPECT_TRUE(written.isEmpty());
    ws.panel.NoteBox = 1;
    ws.panel.HTMLBox = 1;
    ASSERT_EQ(SaveASCIIResultFiles(ws, &written), "");
    // The text pad is saved before the HTML pad, and each file has a fixed name in PicturesDir.
    EXPECT_EQ(written, QStringList({ws.PicturesDir + "/TextPadResult.txt",
                                    ws.PicturesDir + "/HTMLResult.htm"}));
    EXPECT_EQ(readAll(written[0]), "t\r\n");
    EXPECT_EQ(readAll(written[1]), "h\r\n");
    ws.HTMLPadLines = QStringList{"h2"};
    QString one;
    // The browser button saves only the HTML pad, to the same path, and overwrites the earlier
    // content.
    ASSERT_EQ(SaveTextArtResultFile(ws, TextArtSender::BrowserBtn, &one), "");
    EXPECT_EQ(one, written[1]);
    EXPECT_EQ(readAll(one), "h2\r\n");
}

TEST(AnsiText, ColouredCellsGetTrueColourCodesAndEveryLineAReset) {
    CellGrid grid;
    grid.rows.push_back({{U'a', MakeTColor(1, 2, 3), true},
                         {U'b', MakeTColor(1, 2, 3), true},
                         {U' ', 0, false},
                         {U'c', MakeTColor(255, 0, 0), true}});
    grid.rows.push_back({{U'\u2584', 0, false},
                         {U'd', MakeTColor(9, 9, 9), true},
                         {U'e', MakeTColor(10, 99, 100), true}});
    grid.rows.push_back({{U'\U0001F600', 0, false}});
    // a and b share one colour code because b repeats a's colour. Uncoloured cells give only their
    // character, every line ends in a reset and LF even with no colour, and U+1F600 is written as
    // four UTF-8 bytes.
    EXPECT_EQ(AnsiText(grid),
              QByteArray("\x1b[38;2;1;2;3mab \x1b[38;2;255;0;0mc\x1b[0m\n"
                         "\xe2\x96\x84\x1b[38;2;9;9;9md\x1b[38;2;10;99;100me\x1b[0m\n"
                         "\xf0\x9f\x98\x80\x1b[0m\n"));
}

} // namespace
