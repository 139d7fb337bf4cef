/*
 * Tests the `video` and `frame` commands by starting the program as a separate process through
 * RunCli or QProcess. Results are read back with MediaReader and, when installed, with the ffmpeg
 * and ffprobe tools, whose absence skips or shortens a test. Before each test the fixture writes a
 * movie into a temporary folder, and later checks take it as 30 frames of 160 x 120 at 25 frames a
 * second. The exit codes checked are 0 for success, 2 for usage errors, 1 for unreadable input, 3
 * for a partial result and 130 after an interrupt. An empty `leftovers()` list is taken to mean
 * that no unfinished `.part` output remains.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "media/MediaReader.h"

using namespace quill;
using namespace quill::test;

namespace {

struct CliVideo : ::testing::Test {
    QTemporaryDir tmp;
    QString movie = tmp.filePath("source.avi");
    // MakeMovie reports success with an empty string, so any message fails the setup and the test
    // body does not run.
    void SetUp() override { ASSERT_EQ(MakeMovie(movie, 30, 160, 120, 25), ""); }
    QString out(const QString& name) const { return tmp.filePath(name); }
    // Hidden files are listed too, so a `.part` file whose name starts with a dot is still found.
    QStringList leftovers() const {
        return QDir(tmp.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(CliVideo, WritesTheMovieWithTheChosenRangeRateAndCompressor) {
    const QString fx = WriteFile(tmp, "fx.txt", "1,0,8,0,0\n2,10,14,20,20\n");
    const CliResult r =
        RunCli({"video", movie, "-o", out("art.avi"), "--first", "4", "--last", "12", "--fps", "12",
                "--codec", "fmp4", "--fx", fx, "--font-size", "8", "--seed", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The frame count also appears in the program's standard output unless `-q` is given.
    EXPECT_TRUE(r.out.contains("10 frames")) << r.out.toStdString();
    MediaReader reader;
    ASSERT_EQ(reader.open(out("art.avi")), "");
    EXPECT_EQ(reader.frameCount(), 10); // frames 4 to 13: the one after --last ends the run
    EXPECT_EQ(reader.frameSize(), QSize(160, 120));
    EXPECT_DOUBLE_EQ(reader.frameRate(), 12.0);
    // The lowercase `--codec fmp4` must come back as the compressor tag FMP4.
    EXPECT_EQ(AviCompression(out("art.avi")), "FMP4");

    // Without ffprobe the test ends after the MediaReader checks above and still passes.
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (ffprobe.isEmpty())
        return;
    QProcess probe;
    probe.start(ffprobe, {"-v", "error", "-count_frames", "-show_entries",
                          "stream=codec_tag_string,width,height,r_frame_rate,nb_read_frames", "-of",
                          "compact", out("art.avi")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    // With `-count_frames` ffprobe decodes the stream, so `nb_read_frames=10` counts frames that
    // decode, not a number copied from the header.
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(),
              "stream|codec_tag_string=FMP4|width=160|height=120|r_frame_rate=12/1|"
              "nb_read_frames=10");
}

// The new movie keeps the source's sound for the frames converted: copied when the AVI muxer takes
// the codec, as PCM otherwise; --no-audio leaves it out, and a source without sound gives none.
TEST_F(CliVideo, KeepsTheSoundOfTheRangeConverted) {
    // Each case gives a source file, the ffmpeg audio arguments used to make it, and the sound
    // codec the converted AVI must carry. The MKV source's alac sound is expected as PCM.
    const struct {
        const char* source;
        QStringList encoding;
        const char* codec; // in the converted movie
    } cases[] = {
        {"tone.avi", {"-c:a", "pcm_s16le"}, "pcm_s16le"},
        {"tone-mp2.avi", {"-c:a", "mp2"}, "mp2"},
        {"tone.mkv", {"-c:a", "alac"}, "pcm_s16le"},
    };
    for (const auto& c : cases) {
        const QString source = out(c.source);
        const QString made = MakeMovieWithTone(source, 2, c.encoding);
        // MakeMovieWithTone returns the text "no ffmpeg" when the tool is absent, and the whole
        // test is skipped instead of failing.
        if (made == "no ffmpeg")
            GTEST_SKIP() << "the ffmpeg command is not installed";
        ASSERT_EQ(made, "") << c.source;
        // Frames 10 to 21 (the one after --last ends the run): 12 frames of 40 ms.
        const CliResult r = RunCli({"video", source, "-o", out("sound.avi"), "--first", "10",
                                    "--last", "20", "--font-size", "8", "--seed", "1"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // ProbeSound gives one entry per sound stream, and an empty list means the movie has none.
        // The entry "no ffprobe" stands for a missing tool.
        const QStringList sound = ProbeSound(out("sound.avi"));
        if (sound == QStringList{"no ffprobe"})
            GTEST_SKIP() << "the ffprobe command is not installed";
        ASSERT_EQ(sound.size(), 1) << c.source << ": " << sound.join('|').toStdString();
        const QStringList fields = sound[0].split(' ');
        EXPECT_EQ(fields[0], c.codec) << c.source;
        // The second field must be about 0.48 seconds, the 12 converted frames times 40 ms, within
        // 0.05.
        EXPECT_NEAR(fields.value(1).toDouble(), 0.48, 0.05) << c.source;

        const CliResult silent = RunCli({"video", source, "-o", out("silent.avi"), "--first", "10",
                                         "--last", "20", "--font-size", "8", "--no-audio"});
        ASSERT_EQ(silent.code, 0) << silent.err.toStdString();
        // The same source with `--no-audio` must have no sound stream at all.
        EXPECT_EQ(ProbeSound(out("silent.avi")), QStringList()) << c.source;
    }
    // The fixture's own movie has no sound, so converting it must not add a stream.
    ASSERT_EQ(RunCli({"video", movie, "-o", out("none.avi"), "--font-size", "8"}).code, 0);
    EXPECT_EQ(ProbeSound(out("none.avi")), QStringList());
}

TEST_F(CliVideo, AsciiMoviesAndTheDefaultCompressor) {
    const CliResult r =
        RunCli({"video", movie, "-o", out("ascii.avi"), "--ascii", "--last", "3", "-q"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // With `-q` nothing at all is printed on success.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(AviCompression(out("ascii.avi")), "MJPG");
    MediaReader reader;
    ASSERT_EQ(reader.open(out("ascii.avi")), "");
    // `--last 3` with the default first frame 0 gives frames 0 to 4, because the frame after
    // `--last` also ends the run: 5 frames.
    EXPECT_EQ(reader.frameCount(), 5);
    EXPECT_DOUBLE_EQ(reader.frameRate(), 25.0) << "the source's rate by default";

    const CliResult list = RunCli({"video", "--list-codecs"});
    EXPECT_EQ(list.code, 0);
    // `section('\n', 1, 1)` is the second line of the listing, and MJPG must be named there.
    EXPECT_TRUE(list.out.section('\n', 1, 1).contains("MJPG")) << list.out.toStdString();
}

TEST_F(CliVideo, UsageErrorsExitWithTwoAndSayWhatIsValid) {
    // Each case pairs an argument list with text the error message must contain, such as the valid
    // range or the option that is missing.
    struct Case {
        QStringList args;
        const char* mentions;
    };
    const QString avi = out("x.avi");
    const std::vector<Case> cases = {
        {{"video", movie}, "-o"},
        {{"video", movie, "-o", out("x.mp4")}, ".avi"},
        {{"video", movie, "-o", avi, "--mosaic", "--ascii"}, "exclude"},
        {{"video", movie, "-o", avi, "--block"}, "--ascii"},
        {{"video", movie, "-o", avi, "--fps", "60"}, "10 and 30"},
        {{"video", movie, "-o", avi, "--codec", "NOPE"}, "MJPG, H264"},
        {{"video", movie, "-o", avi, "--first", "abc"}, "abc"},
        {{"video", movie, "-o", avi, "--first", "20", "--last", "10"}, "0 to 30"},
        {{"video", movie, "-o", avi, "--last", "31"}, "0 to 30"},
        {{"frame", movie, "-o", out("x.png")}, "--at"},
        {{"frame", movie, "-o", out("x.png"), "--at", "30"}, "0 to 29"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions))) << r.err.toStdString();
        // No usage error may create the AVI output. Cases that name other outputs only check that
        // the exit code is 2 and the message.
        EXPECT_FALSE(QFile::exists(avi));
    }
}

TEST_F(CliVideo, BadInputFailsWithOneNamesTheFileAndLeavesNoHalfMovie) {
    const QString notMovie = WriteFile(tmp, "shopping.avi", "eggs, milk, flour\n");
    const QString badFx = WriteFile(tmp, "fx.txt", "1,0,16,0,0\n2,5O,20,0,0\n");
    const QString avi = out("x.avi");
    struct Case {
        QStringList args;
        QStringList mentions;
    };
    const std::vector<Case> cases = {
        {{"video", notMovie, "-o", avi}, {notMovie}},
        {{"video", out("absent.mov"), "-o", avi}, {"absent.mov"}},
        {{"video", movie, "-o", avi, "--fx", badFx}, {badFx, "line 2", "5O"}},
        {{"video", movie, "-o", out("no/such/folder/x.avi")}, {"x.avi"}},
        {{"frame", notMovie, "--at", "0", "-o", out("x.png")}, {notMovie}},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        for (const QString& m : c.mentions)
            EXPECT_TRUE(r.err.contains(m)) << r.err.toStdString();
        // After trimming the final newline, no newline may remain, so every error is one line.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << "one line: " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(avi));
        EXPECT_FALSE(QFile::exists(out("x.png")));
    }
    // None of the failing runs may leave a `.part` file behind.
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CliVideo, ATruncatedMovieGivesTheFramesBeforeTheDamageAndSaysSo) {
    const QString whole = out("whole.avi");
    ASSERT_EQ(MakeMovie(whole, 30, 320, 240, 24, "MJPG"), "");
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Drops the last 40% of the file's bytes, so the later frames are lost while the start stays
    // readable.
    const QString cut = WriteFile(tmp, "cut.avi", f.readAll().chopped(int(f.size() * 4 / 10)));
    const CliResult r = RunCli({"video", cut, "-o", out("x.avi")});
    // Exit code 3 marks a result that was written but is incomplete, unlike 1, where nothing is
    // written.
    EXPECT_EQ(r.code, 3) << "a partial result";
    EXPECT_TRUE(r.err.contains(cut) && r.err.contains("truncated")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("partial")) << r.err.toStdString();
    MediaReader reader;
    // The output opens without error, so the movie was closed properly even though its source
    // ended early.
    ASSERT_EQ(reader.open(out("x.avi")), "") << "a complete movie of the frames before";
    EXPECT_GT(reader.frameCount(), 0);
    EXPECT_LT(reader.frameCount(), 30);
    // The message must state the same number of frames that the written movie holds.
    EXPECT_TRUE(r.err.contains(QStringLiteral("the %1 frames").arg(reader.frameCount())));
}

TEST_F(CliVideo, InterruptClosesAValidMovieOfTheFramesMadeSoFar) {
    const QString longer = out("long.avi");
    // 1500 frames make the run long enough to be interrupted while it is still writing.
    ASSERT_EQ(MakeMovie(longer, 1500, 320, 240, 25, "MJPG"), "");
    QProcess p;
    p.start(QStringLiteral(QUILL_CLI_PATH),
            {"video", longer, "-o", out("partial.avi"), "--font-size", "4"});
    ASSERT_TRUE(p.waitForStarted());
    // Interrupt once the movie is being written.
    for (int i = 0; i < 200 && leftovers().isEmpty(); ++i)
        QThread::msleep(20);
    QThread::msleep(300);
    ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be interrupted";
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    // 130 is 128 plus the number of SIGINT, the usual exit status after an interrupt.
    EXPECT_EQ(p.exitCode(), 130);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(err.contains("cancelled")) << err.toStdString();
    MediaReader reader;
    ASSERT_EQ(reader.open(out("partial.avi")), "");
    EXPECT_GT(reader.frameCount(), 0);
    EXPECT_LT(reader.frameCount(), 1500);
    EXPECT_TRUE(err.contains(QStringLiteral("the %1 frames").arg(reader.frameCount())));
    // After the interrupt the unfinished file must be gone and only the closed movie left.
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CliVideo, FrameWritesOneFrameAsAPicture) {
    const CliResult r = RunCli({"frame", movie, "--at", "17", "-o", out("still.png")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage still(out("still.png"));
    EXPECT_EQ(still.size(), QSize(160, 120));
    // FrameColour gives the colour the fixture painted into frame 17. The centre pixel may differ
    // from it by at most 2, not by nothing.
    EXPECT_LE(ColourDistance(still.pixel(80, 60), FrameColour(17)), 2);
}

TEST_F(CliVideo, FramesOfATransportStreamAreTheOnesAsked) {
    // A transport stream starts at its clock, not at 0: frame 0 came out as frame 12 and
    // --first 0 --last 5 wrote one frame.
    const QString ts = out("h264.ts");
    // `-g 12` makes libx264 start a new group every 12 frames, so frames 13 and 29 lie after a
    // later key frame than frames 0 and 1.
    const QString e = MakeMovieWithFFmpeg(ts, 30, {"-c:v", "libx264", "-g", "12"});
    if (e == "no ffmpeg")
        GTEST_SKIP() << "the ffmpeg command is not installed";
    ASSERT_EQ(e, "");
    for (int at : {0, 1, 13, 29}) {
        const CliResult r = RunCli({"frame", ts, "--at", QString::number(at), "-o", out("f.png")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // FrameNumberOf must give back exactly the frame asked for, not one shifted by the
        // stream's start time.
        EXPECT_EQ(FrameNumberOf(QImage(out("f.png"))), at);
    }
    const CliResult r =
        RunCli({"video", ts, "-o", out("part.avi"), "--first", "0", "--last", "5", "-q"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    MediaReader reader;
    ASSERT_EQ(reader.open(out("part.avi")), "");
    // `--first 0 --last 5` gives frames 0 to 6, the one after `--last` included: 7 frames.
    EXPECT_EQ(reader.frameCount(), 7);
}
