/*
 * Starts the command-line program as a separate process, through RunCli or QProcess, and checks
 * what it writes and how it exits. The tests cover the output format chosen by the extension,
 * identical pixels for identical seeds, and exit code 2 with a list of valid values for usage
 * errors. They also cover exit code 1 with a one-line message naming the file for bad input, and
 * exit code 130 with a full-size partial picture after SIGINT. The last checks are on the column
 * layout of --help. The fixture supplies a temporary folder for outputs and the bundled astronaut
 * picture, and two helpers build broken input files.
 */
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace quill::test;

namespace {

QByteArray hugeBmpHeader() {
    // A 24-bit BMP header that claims 60000 x 60000 pixels and carries no pixels.
    QByteArray b(54, '\0');
    // Writes v at byte offset at, least significant byte first.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000);
    put32(22, 60000);
    b[26] = 1;
    b[28] = 24;
    return b;
}

// Encodes a 200 x 150 gradient as JPEG at quality 90 and keeps only the first half of the bytes,
// so the file starts as a valid JPEG and stops partway through its data.
QByteArray truncatedJpeg() {
    QImage img(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            img.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 90);
    return bytes.left(bytes.size() / 2);
}

struct Cli : ::testing::Test {
    QTemporaryDir tmp;
    QString picture = BundledData("astronaut.png");
    QString out(const QString& name) const { return tmp.filePath(name); }
};

TEST_F(Cli, WritesThePictureTypeOfTheExtension) {
    for (const char* name : {"m.png", "m.jpg", "m.bmp"}) {
        const CliResult r = RunCli({"mosaic", picture, "-o", out(name), "--seed", "3"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(out(name))) << r.out.toStdString();
        QImageReader reader(out(name));
        // The format is judged from the file's bytes and not its name, so a PNG written under
        // m.jpg would fail the check.
        reader.setDecideFormatFromContent(true);
        const QByteArray expected = QByteArray(name).endsWith("png")   ? "png"
                                    : QByteArray(name).endsWith("jpg") ? "jpeg"
                                                                       : "bmp";
        EXPECT_EQ(reader.format(), expected);
        EXPECT_EQ(reader.size(), QSize(512, 512));
    }
}

TEST_F(Cli, SameSeedGivesTheSameResult) {
    // The two runs differ only in their output name, so any difference in the pixels comes from
    // something the seed does not control.
    const QStringList common = {"mosaic",  picture,        "--set",     "RandCharBox=1",
                                "--set",   "ChaoticBar=5", "--seed",    "42",
                                "--style", "blend",        "--circular"};
    ASSERT_EQ(RunCli(common + QStringList{"-o", out("a.png")}).code, 0);
    ASSERT_EQ(RunCli(common + QStringList{"-o", out("b.png")}).code, 0);
    EXPECT_EQ(QImage(out("a.png")), QImage(out("b.png")));
}

TEST_F(Cli, UsageErrorsExitWithTwoAndSayWhatIsValid) {
    struct Case {
        QStringList args;
        const char* mentions;
    };
    // Each message must name valid choices: for example, an unknown setting name must be answered
    // with FontSizeBar, a name that does exist.
    const std::vector<Case> cases = {
        {{"mosaic", picture, "-o", out("x.png"), "--set", "NoSuchBar=3"}, "FontSizeBar"},
        {{"mosaic", picture, "-o", out("x.png"), "--set", "SizeBar=big"}, "SizeBar"},
        {{"mosaic", picture}, "-o"},
        {{"mosaic", picture, "-o", out("x.gif")}, ".png"},
        {{"mosaic", picture, "-o", out("x.png"), "--style", "wavy"}, "normal, emboss, blend"},
        {{"mosaic", picture, "-o", out("x.png"), "--match", "size"}, "luminance, dynamic, fixed"},
        {{"paint", picture}, "mosaic"},
        {{"mosaic", picture, "-o", out("x.png"), "--bogus"}, "bogus"},
        {{}, "command"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions))) << r.err.toStdString();
        // All the cases share x.png as their output, so one case that writes before failing also
        // makes every later case fail this check.
        EXPECT_FALSE(QFile::exists(out("x.png")));
    }
}

TEST_F(Cli, BadInputFailsWithOneAndNamesTheFile) {
    const QString notPicture = WriteFile(tmp, "notes.png", "just some words\n");
    const QString truncated = WriteFile(tmp, "cut.jpg", truncatedJpeg());
    const QString huge = WriteFile(tmp, "huge.bmp", hugeBmpHeader());
    const QString emptyText = WriteFile(tmp, "empty.txt", "\r\n\r\n");
    struct Case {
        QStringList args;
        QString names;
        QString says = {};
    };
    const std::vector<Case> cases = {
        {{"mosaic", tmp.filePath("absent.png"), "-o", out("x.png")}, "absent.png"},
        {{"mosaic", notPicture, "-o", out("x.png")}, notPicture},
        {{"mosaic", truncated, "-o", out("x.png")}, truncated},
        {{"mosaic", huge, "-o", out("x.png")}, huge, "60000 x 60000"},
        {{"mosaic", picture, "-o", out("x.png"), "--text", emptyText}, emptyText},
        {{"mosaic", picture, "-o", out("x.png"), "--text", tmp.filePath("gone.txt")}, "gone.txt"},
        {{"mosaic", picture, "-o", tmp.filePath("no/such/folder/x.png")}, "x.png"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.names)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // trimmed() drops the final newline, so a single-line message has no newline left in it.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << "one line: " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out("x.png")));
    }
}

TEST_F(Cli, InterruptCancelsAndStillWritesThePartialResult) {
    QProcess p;
    p.start(QStringLiteral(QUILL_CLI_PATH),
            {"mosaic", picture, "-o", out("partial.png"), "--set", "SizeBar=24", "--set",
             "FontSizeBar=8", "--set", "LineDistBar=8", "--circular", "--progress"});
    p.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(p.waitForStarted());
    // Interrupt once the engine has drawn something: a progress line past 0 % (a cancel before
    // that has nothing to write).
    QByteArray err;
    // This matches a percentage after a closing bracket whose first digit is 1 to 9: "] 12%"
    // matches, while "] 0%" does not.
    const QRegularExpression drawing(QStringLiteral("\\] +[1-9][0-9]*%"));
    // waitForReadyRead returns false after 60 seconds of silence or when the process ends, and
    // that ends the loop; the ASSERT after it separates those cases from real progress.
    while (!QString::fromLatin1(err).contains(drawing) && p.waitForReadyRead(60000))
        err += p.readAllStandardError();
    ASSERT_TRUE(QString::fromLatin1(err).contains(drawing)) << "no progress: " << err.toStdString();
    ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be interrupted";
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 130) << "128 + SIGINT, as shells report a Ctrl+C";
    err += p.readAllStandardError();
    EXPECT_TRUE(err.contains("cancelled")) << err.toStdString();
    // Even when cancelled, the picture is written at the full size of the run.
    EXPECT_EQ(QImageReader(out("partial.png")).size(), QSize(6144, 6144));
}

TEST_F(Cli, HelpShowsExamples) {
    const CliResult r = RunCli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("Examples:"));
    EXPECT_TRUE(r.out.contains("quillomat mosaic"));
}

// The command list fits a terminal of 80 columns with every summary in one column, which is also
// what the manual page is made from: a synopsis too long for its column puts the summary on the
// next line.
TEST_F(Cli, HelpListsTheCommandsInOneColumn) {
    const CliResult r = RunCli({"--help"});
    ASSERT_EQ(r.code, 0);
    // Takes the text after "Commands:\n" up to the first blank line.
    const QString list = r.out.section("Commands:\n", 1).section("\n\n", 0, 0);
    ASSERT_FALSE(list.isEmpty()) << r.out.toStdString();
    int synopses = 0;
    for (const QString& line : list.split('\n')) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
        // A synopsis line is indented by exactly two spaces; a line indented further continues a
        // summary.
        const bool synopsis = line.startsWith("  ") && line[2] != ' ';
        synopses += synopsis;
        if (synopsis && !line.mid(2).contains("  "))
            continue; // its summary follows on the next line
        // Otherwise the summary must start exactly at column 30 after at least two spaces. With a
        // 20-character synopsis at column 2, columns 22 to 29 are blank and column 30 holds the
        // summary's first letter. Continuation lines indented to column 30 pass the same test.
        EXPECT_TRUE(line.size() > 30 && line.left(30).endsWith("  ") && line[30] != ' ')
            << line.toStdString();
    }
    // At least 12 commands must appear in the list.
    EXPECT_GE(synopses, 12) << list.toStdString();
}

} // namespace
