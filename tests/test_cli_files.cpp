// The command line and the user's files: a failed run replaces nothing, an output never
// overwrites an input, devices and standard output are written in place, and no temporary
// file outlives the program, however it ends.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "media/MediaReader.h"

using namespace quill;
using namespace quill::test;

namespace {

// Each test gets its own temporary folder, which is removed with the fixture; picture is the
// sample input, and out turns a bare name into a path inside that folder.
struct CliFiles : ::testing::Test {
    QTemporaryDir tmp;
    QString picture = BundledData("astronaut.png");
    QString out(const QString& name) const { return tmp.filePath(name); }
    // Every file in the folder, hidden ones too: what a run left behind.
    QStringList files() const {
        // QDir::Hidden and QDir::System also list dot-files such as ".out.avi.*.part" scratch
        // movies, plus pipes and dangling links. Sorting lets a later listing be compared to an
        // earlier one whatever order the folder returns.
        QStringList all = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        all.sort();
        return all;
    }
    // A file with known bytes that a run must not replace.
    QString existing(const QString& name) const {
        // The content is derived from the name, so existing("keep.png") holds exactly "the user's
        // own keep.png". Tests compare against that string to prove the file was not replaced.
        return WriteFile(tmp, name, "the user's own " + name.toUtf8());
    }
};

// Holds what RunWith saw. out stays raw bytes so results can be compared byte for byte, and it is
// empty when standard output went to a file.
struct Finished {
    bool crashed = false; // ended by a signal
    // Stays -1 only if nothing overwrote it; RunWith always fills it from QProcess.
    int code = -1;
    QByteArray out;
    QString err;
};

// Runs the program with standard output going to `stdoutFile` ("" for a pipe), an environment
// changed by `env` (NAME=VALUE) and in the folder `folder` (the test's when "").
Finished RunWith(const QStringList& args, const QString& stdoutFile = {},
                 const QStringList& env = {}, const QString& folder = {}) {
    QProcess p;
    // An empty folder leaves the child in the test process's own working directory.
    p.setWorkingDirectory(folder);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Splits at the first '=' only, so "A=b=c" sets A to "b=c".
    for (const QString& pair : env)
        e.insert(pair.section('=', 0, 0), pair.section('=', 1));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(QUILL_CLI_PATH), args);
    // After two minutes a hung child is killed, and the second wait collects it so the test gets a
    // crash result rather than blocking.
    if (!p.waitForFinished(120000))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), p.readAllStandardOutput(),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// lstat reports a symbolic link itself, not its target. A failed call returns 0, which makes every
// S_IS* check false.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

TEST_F(CliFiles, ARunThatFailsReplacesNoFile) {
    const QString png = existing("keep.png"), txt = existing("keep.txt");
    // This folder is never created, so any output placed in it cannot be written.
    const QString missing = out("missing-folder");
    // A folder occupies this output's name, so the HTML output cannot become a file there.
    QDir().mkdir(out("folder.htm"));
    QByteArray shortText;
    for (int i = 0; i < 10; ++i)
        shortText += "word\r\n";
    // The ten CRLF lines are expected to be too few for the word case, whose error must mention 65
    // lines.
    const QString few = WriteFile(tmp, "few.txt", shortText);
    struct Case {
        QStringList args;
        // Text that the error message must contain for this case.
        QString names;
    };
    // Each case pairs an output that could succeed, keep.png or keep.txt, with one that fails. The
    // check is that the one that could succeed is still not committed.
    const std::vector<Case> cases = {
        {{"ascii", picture, "-o", png, "--txt", missing + "/x.txt"}, missing + "/x.txt"},
        {{"ascii", picture, "-o", png, "--svg", missing + "/x.svg"}, missing + "/x.svg"},
        {{"ascii", picture, "-o", png, "--emf", missing + "/x.emf"}, missing + "/x.emf"},
        {{"ascii", picture, "--txt", txt, "--html", out("folder.htm")}, out("folder.htm")},
        {{"mosaic", picture, "-o", png, "--svg", missing + "/x.svg"}, missing + "/x.svg"},
        {{"crazy", picture, "-o", png, "--emf", missing + "/x.emf"}, missing + "/x.emf"},
        {{"draw", picture, "-o", png, "--txt", txt, "--html", missing + "/x.htm"}, "x.htm"},
        // The run itself fails after the outputs were reserved.
        {{"word", picture, "-o", png, "--svg", txt, "--text", few}, "65 lines"},
        {{"mosaic", out("absent.png"), "-o", png, "--svg", txt}, "absent.png"},
    };
    // Taken once: every failing case must leave exactly this set of files, including few.txt and
    // the two kept files.
    const QStringList before = files();
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.names)) << r.err.toStdString();
        // Scratch files end in ".part", and a message naming one would point the user at a file
        // they never chose.
        EXPECT_FALSE(r.err.contains(".part")) << "names the user's file: " << r.err.toStdString();
        EXPECT_EQ(ReadBytes(png), "the user's own keep.png") << c.args.join(' ').toStdString();
        EXPECT_EQ(ReadBytes(txt), "the user's own keep.txt") << c.args.join(' ').toStdString();
        EXPECT_EQ(files(), before) << "left behind: " << files().join(' ').toStdString();
    }
}

TEST_F(CliFiles, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
    const QString in = out("in.png");
    ASSERT_TRUE(QFile::copy(picture, in));
    const QByteArray original = ReadBytes(in);
    const QString text = WriteFile(tmp, "t.txt", "some words to lay over the picture\r\n");
    // The content, not the ".avi" extension, makes this an FX points file, so the same-file check
    // cannot depend on names.
    const QString fx = WriteFile(tmp, "fx.avi", "1,0,8,0,0\n"); // FX points, whatever the name
    const QString movie = out("movie.avi");
    // MakeMovie returns an empty string on success.
    ASSERT_EQ(MakeMovie(movie, 3), "");
    ASSERT_TRUE(QDir().mkdir(out("sub")));
    // A symbolic link and a hard link give the same file two more names. The cases below must see
    // through both.
    ASSERT_TRUE(QFile::link(in, out("link.png")));
    ASSERT_EQ(
        ::link(QFile::encodeName(in).constData(), QFile::encodeName(out("hard.png")).constData()),
        0);
    struct Case {
        QStringList args;
        QString input; // the file that must stay as it was
    };
    const std::vector<Case> cases = {
        {{"mosaic", in, "-o", in}, in},
        {{"ascii", in, "--txt", in}, in},
        {{"mosaic", picture, "--text", text, "-o", out("m.png"), "--svg", text}, text},
        {{"mosaic", in, "-o", out("hard.png")}, in},     // a hard link
        {{"mosaic", out("link.png"), "-o", in}, in},     // through a symbolic link
        {{"ascii", in, "-o", out("sub/../in.png")}, in}, // another spelling
        {{"texture", picture, "--texture", in, "-o", in}, in},
        {{"draw", in, "-o", out("m.png"), "--html", in}, in},
        {{"draw", picture, "--picture", in, "-o", in}, in},
        {{"video", movie, "-o", movie}, movie},
        {{"video", movie, "-o", fx, "--fx", fx}, fx},
    };
    for (const Case& c : cases) {
        // Read per case, so each run is judged against the input as it was just before that run.
        const QByteArray kept = ReadBytes(c.input);
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("same file")) << r.err.toStdString();
        EXPECT_EQ(ReadBytes(c.input), kept) << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(ReadBytes(in), original);
    // m.png is a valid output in two of the cases, so its absence shows the refusal came before
    // any writing.
    EXPECT_FALSE(QFile::exists(out("m.png")));
    // Two outputs in one file would lose one of them.
    const CliResult twice =
        RunCli({"ascii", picture, "--txt", out("a.txt"), "--html", out("a.txt")});
    EXPECT_EQ(twice.code, 2) << twice.err.toStdString();
    EXPECT_FALSE(QFile::exists(out("a.txt")));
}

TEST_F(CliFiles, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
    const QString target = existing("art.png");
    // 0640 is set explicitly so that keeping the old mode is distinguishable from a mode the
    // program would pick itself.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(existing("art.txt"), out("link.txt")));
    const CliResult r =
        RunCli({"ascii", picture, "-o", target, "--txt", out("link.txt"), "--seed", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QImageReader(target).size(), QSize(512, 512));
    // & 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(modeOf(target) & 07777, 0640u);
    EXPECT_TRUE(S_ISLNK(modeOf(out("link.txt"))));
    // The original "the user's own art.txt" has no CRLF, so a CRLF ending shows the text went
    // through the link into its target.
    EXPECT_TRUE(ReadBytes(out("art.txt")).endsWith("\r\n"));
}

TEST_F(CliFiles, DashAndStandardOutputCarryTheSameBytesAsAFile) {
    struct Case {
        QStringList args;
        QString option;
    };
    // A fixed seed makes two runs give identical bytes, so a file run can serve as the reference
    // for the standard-output runs.
    const QStringList ascii = {"ascii", picture, "--seed", "4", "--font-size", "16"};
    const QStringList mosaic = {"mosaic", picture, "--seed", "4", "--set", "SizeBar=1"};
    const std::vector<Case> cases = {
        {ascii, "--txt"},
        {ascii, "--html"},
        {ascii + QStringList{"-o", out("a.png")}, "--svg"},
        {mosaic + QStringList{"-o", out("m.png")}, "--svg"},
        {QStringList{"textart", "Hi"}, "--txt"},
        {QStringList{"draw", picture, "-o", out("d.png")}, "--html"},
    };
    for (const Case& c : cases) {
        const QString what = c.args.first() + " " + c.option;
        const CliResult file = RunCli(c.args + QStringList{c.option, out("result")});
        ASSERT_EQ(file.code, 0) << what.toStdString() << "\n" << file.err.toStdString();
        const QByteArray expected = ReadBytes(out("result"));
        ASSERT_FALSE(expected.isEmpty());
        // "-" and "/dev/stdout" must both mean standard output. Running in tmp means a "-" wrongly
        // taken as a file name would appear as out("-"), which the last check rules out.
        for (const QString& name : {QStringLiteral("-"), QStringLiteral("/dev/stdout")}) {
            const Finished r = RunWith(c.args + QStringList{c.option, name}, {}, {}, tmp.path());
            ASSERT_EQ(r.code, 0) << what.toStdString() << " " << name.toStdString() << "\n"
                                 << r.err.toStdString();
            EXPECT_EQ(r.out, expected) << what.toStdString() << " " << name.toStdString();
            // The "wrote" report must go to standard error, because anything on standard output
            // would break the byte comparison above.
            EXPECT_TRUE(r.err.contains("wrote")) << "reports go to standard error";
        }
    }
    EXPECT_FALSE(QFile::exists(out("-")));
}

TEST_F(CliFiles, OnlyOneOutputGoesToStandardOutputAndOnlyTextDoes) {
    // Refused cases: two outputs sent to standard output, --ansi combined with another output on
    // standard output (also when spelled /dev/stdout), and a non-text format there.
    const std::vector<QStringList> cases = {
        {"ascii", picture, "--txt", "-", "--html", "-"},
        {"ascii", picture, "--ansi", "--svg", "-"},
        {"ascii", picture, "--ansi", "--txt", "/dev/stdout"},
        {"mosaic", picture, "-o", out("m.png"), "--emf", "-"},
    };
    for (const QStringList& args : cases) {
        const Finished r = RunWith(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        // Refusal happens before any output, so standard output stays empty and m.png is never
        // made.
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(out("m.png")));
}

TEST_F(CliFiles, ADeviceOrPipeIsWrittenInPlace) {
    const QString fifo = out("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A reader that is there from the start, so the program's writer never waits for one.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const QStringList args = {"ascii", picture, "--seed", "2", "--font-size", "24"};
    const Finished r = RunWith(args + QStringList{"--txt", fifo, "-o", out("a.png")});
    // Up to 65536 bytes are taken in one read of whatever the pipe holds after the run. n is -1 if
    // nothing arrived, which is why it is clamped to 0 below.
    QByteArray received(1 << 16, '\0');
    const ssize_t n = ::read(reader, received.data(), std::size_t(received.size()));
    ::close(reader);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo))) << "the pipe was replaced by a file";
    // The same arguments written to a regular file give the expected bytes.
    ASSERT_EQ(RunCli(args + QStringList{"--txt", out("a.txt")}).code, 0);
    EXPECT_EQ(received.left(int(std::max<ssize_t>(n, 0))), ReadBytes(out("a.txt")));
    EXPECT_TRUE(QFile::exists(out("a.png")));
}

TEST_F(CliFiles, AStandardOutputThatCannotBeWrittenIsAFailureAndReplacesNothing) {
    // /dev/full is a character device whose writes fail with "no space left on device"; elsewhere
    // the test cannot work.
    if (!S_ISCHR(modeOf("/dev/full")))
        GTEST_SKIP() << "/dev/full is not the device that refuses every write";
    const QString png = existing("keep.png");
    const std::vector<QStringList> cases = {
        {"ascii", picture, "--ansi"},
        {"ascii", picture, "--txt", "-", "-o", png},
        {"mosaic", picture, "-o", png, "--svg", "-"},
    };
    for (const QStringList& args : cases) {
        // Standard output goes to /dev/full, so every write to it fails.
        const Finished r = RunWith(args, "/dev/full");
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("standard output")) << r.err.toStdString();
        EXPECT_EQ(ReadBytes(png), "the user's own keep.png") << args.join(' ').toStdString();
    }
    // Only keep.png remains: a failed run leaves no scratch file and no new output.
    EXPECT_EQ(files(), QStringList{"keep.png"});
    // Only the report goes there: the picture is written, and the failure still reported.
    const Finished r = RunWith({"mosaic", picture, "-o", png}, "/dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("standard output")) << r.err.toStdString();
}

TEST_F(CliFiles, NoScratchFileIsWrittenToTheTempFolder) {
    // Used as TMPDIR for every run. It must still be empty afterwards, subfolders included.
    QTemporaryDir temp;
    const QString movie = out("m.avi");
    ASSERT_EQ(MakeMovie(movie, 4), "");
    const std::vector<QStringList> cases = {
        {"mosaic", picture, "-o", out("m.png")},
        {"ascii", picture, "--txt", out("a.txt")},
        {"crazy", picture, "-o", out("c.png")},
        {"video", movie, "-o", out("v.avi")},
    };
    for (const QStringList& args : cases) {
        const Finished r = RunWith(args, {}, {"TMPDIR=" + temp.path()});
        ASSERT_EQ(r.code, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(
            QDir(temp.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList())
            << args.first().toStdString();
    }
}

// A movie long enough to be caught while it is made, and an older movie under the output's name.
struct CliFilesSignals : CliFiles {
    // Member initializers run before SetUp, so out.avi already holds its known bytes when the long
    // movie is made.
    QString movie = out("long.avi");
    QString target = existing("out.avi");
    // 600 frames at 25 per second is 24 seconds of video, long enough to signal the conversion
    // while it is running.
    void SetUp() override { ASSERT_EQ(MakeMovie(movie, 600, 320, 240, 25, "MJPG"), ""); }
    QStringList partFiles() const {
        // Hidden files are included because the scratch movie's name starts with a dot.
        return QDir(tmp.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden);
    }
    // Starts the conversion and waits until the movie is being written.
    void startVideo(QProcess& p) {
        p.start(QStringLiteral(QUILL_CLI_PATH), {"video", movie, "-o", target, "--font-size", "4"});
        ASSERT_TRUE(p.waitForStarted());
        // Polls for at most 500 × 20 ms = 10 s until a scratch file shows that writing has begun.
        for (int i = 0; i < 500 && partFiles().isEmpty(); ++i)
            QThread::msleep(20);
        ASSERT_FALSE(partFiles().isEmpty()) << "the movie was never started";
        // The signal must land while the child is still working, or the test would prove nothing.
        ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be stopped";
    }
};

TEST_F(CliFilesSignals, EndingTheProgramLeavesNoTemporaryFileAndTheOldMovie) {
    // For each signal, the program is expected to remove its scratch file and then end by that
    // same signal. The test expects exitCode to equal the signal number.
    for (int signal : {SIGTERM, SIGHUP}) {
        QProcess p;
        startVideo(p);
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by the signal, as it asked";
        EXPECT_EQ(p.exitCode(), signal);
        // Each iteration starts a new run, so a .part left over from SIGTERM would also fail the
        // SIGHUP round.
        EXPECT_TRUE(partFiles().isEmpty()) << signal << ": " << partFiles().join(' ').toStdString();
        EXPECT_EQ(ReadBytes(target), "the user's own out.avi");
    }
}

TEST_F(CliFilesSignals, ASecondInterruptEndsTheProgramAtOnceAndLeavesNothing) {
    // The cancelled run writes a large partial picture; the second Ctrl+C comes while it does.
    const QString png = existing("keep.png");
    const QStringList before = files();
    QProcess p;
    p.start(QStringLiteral(QUILL_CLI_PATH),
            {"mosaic", picture, "-o", png, "--set", "SizeBar=24", "--set", "FontSizeBar=8", "--set",
             "LineDistBar=8", "--progress"});
    p.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(p.waitForStarted());
    // Once the drawing is under way: before it, Ctrl+C leaves nothing to write.
    QByteArray err;
    // Matches a progress figure like "]  12%". The first digit must be 1-9, so a 0% report does
    // not count as drawing under way.
    const QRegularExpression drawing(QStringLiteral("\\] +[1-9][0-9]*%"));
    while (!QString::fromLatin1(err).contains(drawing) && p.waitForReadyRead(60000))
        err += p.readAllStandardError();
    ASSERT_EQ(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), SIGINT);
    // Polls for at most 2000 × 5 ms = 10 s until the first interrupt makes a file appear or the
    // program ends.
    for (int i = 0; i < 2000 && files() == before && p.state() == QProcess::Running; ++i)
        QThread::msleep(5);
    ASSERT_NE(files(), before) << "the partial picture was never started";
    // If the program already ended, the partial picture was finished before the second interrupt
    // could reach it.
    ASSERT_EQ(p.state(), QProcess::Running) << "the partial picture was written before";
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(p.exitCode(), SIGINT);
    EXPECT_EQ(ReadBytes(png), "the user's own keep.png");
    // After the second interrupt, the half-written partial picture is gone too, not only the
    // untouched keep.png.
    EXPECT_EQ(files(), before);
}

TEST_F(CliFilesSignals, AnInterruptWhileTheResultIsWrittenEndsTheProgramAtOnce) {
    // The run has ended; there is nothing left to cancel, and the user wants the program gone.
    const QString png = existing("keep.png");
    const QStringList before = files();
    QProcess p;
    p.start(QStringLiteral(QUILL_CLI_PATH), {"mosaic", picture, "-o", png, "--set", "SizeBar=24",
                                             "--set", "FontSizeBar=8", "--set", "LineDistBar=8"});
    ASSERT_TRUE(p.waitForStarted());
    // Up to 12000 × 5 ms = 60 s for the drawing to finish and the result file to appear beside
    // keep.png.
    for (int i = 0; i < 12000 && files() == before; ++i)
        QThread::msleep(5);
    ASSERT_NE(files(), before) << "the picture was never started";
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << p.readAllStandardOutput().toStdString();
    EXPECT_EQ(p.exitCode(), SIGINT);
    EXPECT_EQ(ReadBytes(png), "the user's own keep.png");
    EXPECT_EQ(files(), before);
}

TEST_F(CliFilesSignals, AMovieLeftByAKilledRunIsNeverTakenForTheResult) {
    QProcess p;
    startVideo(p);
    // SIGKILL cannot be caught, so the scratch movie stays behind for the checks below.
    p.kill(); // SIGKILL: nothing can clean up
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(ReadBytes(target), "the user's own out.avi");
    const QStringList stale = partFiles();
    ASSERT_FALSE(stale.isEmpty());
    for (const QString& name : stale)
        EXPECT_TRUE(name.startsWith(".out.avi.")) << name.toStdString();
    EXPECT_EQ(QDir(tmp.path()).entryList({"*.avi"}, QDir::Files),
              (QStringList{"long.avi", "out.avi"}));
    // The next run makes its own movie and leaves the stale one alone.
    const CliResult r = RunCli({"video", movie, "-o", target, "--last", "2", "-q"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    MediaReader reader;
    ASSERT_EQ(reader.open(target), "");
    // The test expects four frames from "--last 2", showing that the result is the new movie and
    // not the stale partial one.
    EXPECT_EQ(reader.frameCount(), 4);
    EXPECT_EQ(partFiles(), stale);
}

} // namespace

TEST_F(CliFiles, AMovieThatFillsTheDiskNamesTheUsersFile) {
    const QString movie = out("in.avi");
    ASSERT_EQ(MakeMovie(movie, 40, 320, 240, 25, "MJPG"), "");
    const QString target = existing("out.avi");
    QProcess p;
    // A limit on the size of a file stands in for a full disk: writes past it fail.
    p.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 64 KiB as both soft and hard limit: the movie outgrows this, so writing fails midway.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(QUILL_CLI_PATH), {"video", movie, "-o", target, "--font-size", "4"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    // The message must name the user's target, not the scratch file that actually hit the limit.
    EXPECT_TRUE(err.contains(target + ": cannot be written")) << err.toStdString();
    EXPECT_FALSE(err.contains(".part")) << err.toStdString();
    EXPECT_EQ(ReadBytes(target), "the user's own out.avi");
}
