/*
 * Starts the command-line program's character commands (ascii, blocks, textart and word) as
 * separate processes and checks their picture, text, HTML and ANSI outputs. The checks cover
 * picture sizes, CRLF line ends, HTML framing, colour escapes and cell sizes. Each failure must
 * exit with 1 or 2, name the offending file or value and leave no output file behind. The fixture
 * supplies a temporary folder and the bundled astronaut picture.
 */
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace quill::test;

namespace {

struct CharacterCli : ::testing::Test {
    QTemporaryDir tmp;
    QString picture = BundledData("astronaut.png");
    QString out(const QString& name) const { return tmp.filePath(name); }
};

TEST_F(CharacterCli, AsciiWritesPictureTextAndPageAndTheTextNeedsNoPicture) {
    const QStringList common = {"ascii", picture, "--seed", "5", "--font-size", "12"};
    CliResult r = RunCli(
        common + QStringList{"-o", out("a.png"), "--txt", out("a.txt"), "--html", out("a.htm")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QImageReader(out("a.png")).size(), QSize(512, 512));
    const QByteArray text = ReadBytes(out("a.txt"));
    const QList<QByteArray> rows = text.split('\n');
    ASSERT_GT(rows.size(), 10);
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Equal counts of "\r\n" and "\n" mean every newline belongs to a CRLF pair and none stands
    // alone.
    EXPECT_EQ(text.count("\r\n"), text.count('\n'));
    const QByteArray html = ReadBytes(out("a.htm"));
    EXPECT_TRUE(html.startsWith("<html>\r\n<head>\r\n"));
    EXPECT_TRUE(html.endsWith("</body>\r\n</html>\r\n"));
    EXPECT_TRUE(html.contains("<font color="));

    // Without -o, the same seed and font size must still give byte-identical text, so the text
    // does not depend on the picture being drawn.
    r = RunCli(common + QStringList{"--txt", out("b.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadBytes(out("b.txt")), text) << "the same characters without a picture";
}

TEST_F(CharacterCli, AnOutputThatCannotBeWrittenIsNamedAndTheRunFails) {
    const QString missing = out("no-such-folder");
    // In each case exactly one of the three outputs points into a folder that does not exist, and
    // the run must fail with 1 and name that folder.
    const std::vector<QStringList> cases = {
        {"-o", missing + "/a.bmp", "--txt", out("t1.txt"), "--html", out("h1.htm")},
        {"-o", out("p2.png"), "--txt", missing + "/a.txt", "--html", out("h2.htm")},
        {"-o", out("p3.png"), "--txt", out("t3.txt"), "--html", missing + "/a.htm"},
    };
    for (const QStringList& targets : cases) {
        const CliResult r = RunCli(QStringList{"ascii", picture, "-q"} + targets);
        EXPECT_EQ(r.code, 1) << targets.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(missing)) << r.err.toStdString();
    }
}

TEST_F(CharacterCli, AnsiPrintsColouredRows) {
    const CliResult r = RunCli({"ascii", picture, "--ansi", "--font-size", "24", "--seed", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // ESC[38;2; starts a 24-bit foreground colour, and each row must end with the reset ESC[0m
    // just before its newline.
    EXPECT_TRUE(r.out.contains("\x1b[38;2;"));
    EXPECT_GT(r.out.count("\x1b[0m\n"), 5);
    EXPECT_FALSE(r.out.contains("wrote")) << "reports go to standard error";
    const CliResult b = RunCli({"blocks", picture, "--ansi", "--font-size", "24"});
    ASSERT_EQ(b.code, 0) << b.err.toStdString();
    // U+2588 is the full block and U+2593 the dark shade; the output must contain at least one of
    // them.
    EXPECT_TRUE(b.out.contains(QChar(0x2588)) || b.out.contains(QChar(0x2593)));
}

TEST_F(CharacterCli, BlocksWriteEightBySixteenCellsAndHtml) {
    const CliResult r = RunCli({"blocks", picture, "-o", out("b.png"), "--html", out("b.htm")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QSize size = QImageReader(out("b.png")).size();
    // Both sides must be whole multiples of the 8 x 16 cell size.
    EXPECT_EQ(size.width() % 8, 0);
    EXPECT_EQ(size.height() % 16, 0);
    const QByteArray html = ReadBytes(out("b.htm"));
    EXPECT_TRUE(html.contains("<div class=\"nfo\"><font size=\"4\">"));
    EXPECT_TRUE(html.contains("&#96"));
}

TEST_F(CharacterCli, TextArtFillsTheLettersAndChecksItsText) {
    CliResult r = RunCli({"textart", "Hi", "--txt", out("t.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QByteArray text = ReadBytes(out("t.txt"));
    EXPECT_GT(text.count('x'), 20);
    // Once the x's, spaces and CRLFs are removed nothing may remain, so the text contains only
    // those characters.
    text.replace("x", "").replace(" ", "").replace("\r\n", "");
    EXPECT_TRUE(text.isEmpty());

    struct Case {
        QStringList args;
        int code;
        const char* mentions;
    };
    // Here a 256-character text and an empty fill exit with 1, while an empty text, an unknown
    // macro font, a missing --txt and --txt on blocks exit with 2. Missing or unwritable files
    // also exit with 1.
    const std::vector<Case> cases = {
        {{"textart", QString(256, 'a'), "--txt", out("x.txt")}, 1, "255"},
        {{"textart", "Hi", "--fill", "", "--txt", out("x.txt")}, 1, "fill"},
        {{"textart", "", "--txt", out("x.txt")}, 2, "empty"},
        {{"textart", "Hi", "--txt", out("x.txt"), "--macro-font", "No Such Face 9"},
         2,
         "No Such Face 9"},
        {{"textart", "Hi"}, 2, "--txt"},
        {{"blocks", picture, "--txt", out("x.txt")}, 2, "txt"},
        {{"ascii", tmp.filePath("absent.png"), "--txt", out("x.txt")}, 1, "absent.png"},
        {{"ascii", picture, "--txt", tmp.filePath("no/folder/x.txt")}, 1, "x.txt"},
    };
    for (const Case& c : cases) {
        r = RunCli(c.args);
        // left(80) shortens the 256-character argument in the failure message.
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').left(80).toStdString() << "\n"
                                  << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out("x.txt")));
    }
}

TEST_F(CharacterCli, WordArtRunsOnTheSampleTextAndRefusesShortTexts) {
    CliResult r = RunCli({"word", picture, "-o", out("w.png"), "--seed", "2"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QImageReader(out("w.png")).size(), QSize(512, 512));
    QByteArray lines;
    // Writing 64 non-empty lines puts the text exactly one line short of the 65 that word art
    // requires.
    for (int i = 0; i < 64; ++i)
        lines += "word\r\n";
    const QString shortText = WriteFile(tmp, "short.txt", lines);
    r = RunCli({"word", picture, "-o", out("x.png"), "--text", shortText});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(
        shortText + ": word art needs at least 65 lines that are not empty; the text has 64"))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out("x.png")));
}

} // namespace
