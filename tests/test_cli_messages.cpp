// What the command line says when the input is wrong or the disk is full: one line that names the
// file and says what is wrong, and no file written.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace quill::test;

namespace {

struct CliMessages : ::testing::Test {
    QTemporaryDir tmp;
    QString picture = TestData("horse.png");
    QString out(const QString& name) const { return tmp.filePath(name); }
};

TEST_F(CliMessages, BadInputIsNamedAndSaysWhatIsWrong) {
    const QString tiny = TestData("bad/picture-smaller-than-a-cell.png");
    const QString empty = TestData("bad/empty-text.txt");
    const QString text = TestData("bad/text-not-a-movie.txt");
    const QString x = out("x.png");
    struct Case {
        QStringList args;
        int code;
        QStringList says;
    };
    const Case cases[] = {
        // A picture or a text is not a movie.
        {{"frame", picture, "--at", "0", "-o", x}, 1, {picture, "not a movie"}},
        {{"video", picture, "-o", out("x.avi")}, 1, {picture, "not a movie"}},
        {{"frame", text, "--at", "0", "-o", x}, 1, {text, "not a movie"}},
        // The lines as the user counts them: an empty file has none (not -1).
        {{"word", picture, "-o", x, "--text", empty}, 1, {empty, "the text has 0"}},
        {{"mosaic", picture, "-o", x, "--quick", ""}, 2, {"the quick text is empty"}},
        {{"mosaic", picture, "-o", x, "--color", "nocolour"},
         2,
         {"--color: 'nocolour' is not a colour", "#RRGGBB", "colour name"}},
        {{"mosaic", picture, "-o", x, "--set", "BackShape=nocolour"},
         2,
         {"--set BackShape: 'nocolour' is not a colour", "#RRGGBB", "colour name"}},
        // crazy paints random characters, yet a text given must be one, as in the other modes.
        {{"crazy", picture, "-o", x, "--text", out("missing.txt")},
         1,
         {out("missing.txt"), "no such text file"}},
        {{"crazy", picture, "-o", x, "--text", empty}, 1, {empty, "no usable line"}},
        // No cell fits: refused, not an empty result as if all went well.
        {{"ascii", tiny, "--txt", out("x.txt")}, 1, {tiny, "room for no character cell"}},
        {{"blocks", tiny, "-o", x}, 1, {tiny, "room for no character cell"}},
        {{"draw", tiny, "-o", x, "--txt", out("x.txt")}, 1, {tiny, "room for no character cell"}},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        for (const QString& s : c.says)
            EXPECT_TRUE(r.err.contains(s)) << "not said: " << s.toStdString() << "\n"
                                           << r.err.toStdString();
        // One line (a usage error adds the hint to --help).
        EXPECT_EQ(r.err.trimmed().count('\n'), c.code == 2 ? 1 : 0) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(x));
        EXPECT_FALSE(QFile::exists(out("x.txt")));
        EXPECT_FALSE(QFile::exists(out("x.avi")));
    }
}

TEST_F(CliMessages, AnEmptySignSetIsTheDefaultSet) {
    const CliResult r = RunCli(
        {"draw", TestData("horse.png"), "-o", out("d.png"), "--txt", out("d.txt"), "--signs", ""});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QString signs = QString::fromUtf8(ReadBytes(out("d.txt")));
    signs.remove(QRegularExpression(QStringLiteral("[ \r\n]")));
    ASSERT_FALSE(signs.isEmpty());
    // The control's default \|/-_',^, not the engine's set for an emptied control (\|/-_*^).
    for (const QChar c : signs)
        EXPECT_TRUE(QStringLiteral("\\|/-_',^").contains(c)) << QString(c).toStdString();
}

// A disk that fills up cuts a write short; the system then says why. That reason reaches the
// message for every format, and the image library's own complaints stay out of the terminal.
// A file size limit cuts the writes short in the same way ("File too large").
TEST_F(CliMessages, AWriteCutShortSaysTheSystemsReasonForEveryFormat) {
    for (const QString name : {"m.png", "m.jpg", "m.bmp"}) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {"-c", "trap '' XFSZ; ulimit -f 40; exec \"$0\" \"$@\"",
                                            QStringLiteral(QUILL_CLI_PATH), "mosaic",
                                            BundledData("astronaut.png"), "-o", out(name), "-q"});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_EQ(err.trimmed(),
                  QStringLiteral("quillomat: error: %1: cannot be written (File too large)")
                      .arg(out(name)));
        EXPECT_FALSE(QFile::exists(out(name)));
    }
}

} // namespace
