/*
 * Tests MediaReader, MoviePlayer and MovieAudio on generated movies whose frames can be identified
 * by colour (FrameColour) or by the number drawn in them (FrameNumberOf). Positions and durations
 * are in 100-ns units, so a frame at 20 fps lasts 500,000 units and one at 25 fps lasts 400,000.
 * The player tests inject a clock so that decisions about dropping frames can be checked exactly.
 * Tests that need the ffmpeg command skip when it is absent. The parameterised FrameExact suite
 * repeats the same reading checks across containers and codecs with B-frames and groups of twelve
 * pictures.
 */
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "media/MediaReader.h"
#include "media/MovieAudio.h"
#include "media/MoviePlayer.h"
#include "raster/Rounding.h"

#include <numeric>

using namespace quill;
using namespace quill::test;

namespace {

// Ten frames of 48 x 32 at 20 fps make a half-second movie with 500,000 units per frame.
struct Movie : ::testing::Test {
    QTemporaryDir tmp;
    QString path = tmp.filePath("ten.avi");
    void SetUp() override { ASSERT_EQ(MakeMovie(path, 10, 48, 32, 20), ""); }
};

// Matches the centre pixel against the first 64 frame colours within a distance of 2, and returns
// -1 when none matches.
int frameIndexOf(const QImage& frame) {
    for (int i = 0; i < 64; ++i)
        if (ColourDistance(frame.pixel(frame.width() / 2, frame.height() / 2), FrameColour(i)) <= 2)
            return i;
    return -1;
}

} // namespace

TEST_F(Movie, ReportsItsFiguresAndSeeksToAnyFrame) {
    MediaReader reader;
    ASSERT_EQ(reader.open(path), "");
    EXPECT_DOUBLE_EQ(reader.frameRate(), 20.0);
    EXPECT_EQ(reader.frameCount(), 10);
    // Ten frames at 20 fps last 0.5 s, which is 5,000,000 units.
    EXPECT_EQ(reader.duration(), 5'000'000); // half a second in 100-ns units
    EXPECT_DOUBLE_EQ(reader.length(), 0.5);
    EXPECT_EQ(reader.frameSize(), QSize(48, 32));
    QImage frame;
    // The seeks go forward and back; the position must be the frame's start, for example 3,500,000
    // for frame 7.
    for (int n : {7, 2, 0, 9, 5}) {
        ASSERT_EQ(GrabFrame(reader, n, frame), "") << n;
        EXPECT_EQ(frameIndexOf(frame), n);
        EXPECT_EQ(reader.position(), n * 500'000);
    }
    // Frame 10 is past the end, and the message must give the valid range "0..9"; the message for
    // -1 must name the file.
    EXPECT_TRUE(GrabFrame(reader, 10, frame).contains("0..9"));
    EXPECT_TRUE(GrabFrame(reader, -1, frame).contains("ten.avi"));
}

TEST_F(Movie, BadFilesAreRefusedWithTheFileNamed) {
    const QString notMovie = WriteFile(tmp, "notes.avi", "this is a shopping list, not a movie\n");
    const QString empty = WriteFile(tmp, "empty.mov", "");
    // The three bad inputs are text under a movie name, an empty file and an absent file; each
    // error must start with the full path.
    for (const QString& bad : {notMovie, empty, tmp.filePath("absent.avi")}) {
        MediaReader reader;
        const QString e = reader.open(bad);
        EXPECT_TRUE(e.startsWith(bad)) << e.toStdString();
        EXPECT_FALSE(reader.isOpen());
    }
}

TEST_F(Movie, ATruncatedMovieEndsEarlyAndSaysItIsDamaged) {
    // Big enough frames that the cut falls among them, not inside the header.
    const QString longer = tmp.filePath("thirty.avi");
    ASSERT_EQ(MakeMovie(longer, 30, 320, 240, 24, "MJPG"), "");
    QFile whole(longer);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Only the first 60 % of the bytes are kept.
    const QString cut = WriteFile(tmp, "cut.avi", bytes.left(bytes.size() * 6 / 10));
    MediaReader reader;
    ASSERT_EQ(reader.open(cut), "");
    QImage frame;
    int frames = 0;
    // Frames are read until a read returns anything but Frame; some but not all 30 must come
    // through, and the error must name the file.
    while (reader.readFrame(frame) == MediaReader::Status::Frame)
        ++frames;
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 30);
    EXPECT_TRUE(reader.damaged());
    EXPECT_TRUE(reader.errorText().startsWith(cut)) << reader.errorText().toStdString();
}

TEST(MovieFromFFmpeg, OtherFormatsReadWithTheirRate) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "the ffmpeg command is not installed";
    QTemporaryDir tmp;
    const QString mp4 = tmp.filePath("bars.mp4");
    QProcess p;
    // Two seconds of test pattern at 25 fps should give 50 frames of 80 x 60.
    p.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=80x60:rate=25:duration=2",
                     "-pix_fmt", "yuv420p", mp4});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    MediaReader reader;
    ASSERT_EQ(reader.open(mp4), "");
    EXPECT_DOUBLE_EQ(reader.frameRate(), 25.0);
    EXPECT_EQ(reader.frameCount(), 50);
    EXPECT_EQ(reader.frameSize(), QSize(80, 60));
    QImage frame;
    ASSERT_EQ(GrabFrame(reader, 30, frame), "");
    // At 25 fps a frame lasts 400,000 units, so frame 30 starts at 12,000,000.
    EXPECT_EQ(reader.position(), 30 * 400'000);
}

// The player follows its clock: a frame whose successor is already due is dropped, never shown
// late, and nothing is shown before its time.
TEST_F(Movie, PlayerDropsAFrameThatIsLate) {
    MoviePlayer player;
    std::int64_t now = 0;
    // The clock returns the local value now, so each showDueFrame call sees exactly the time set
    // by the step.
    player.setClock([&now] { return now; });
    QSignalSpy frames(&player, &MoviePlayer::newFrame);
    ASSERT_EQ(player.open(path), "");
    const std::int64_t period = 500'000; // 20 fps
    ASSERT_DOUBLE_EQ(player.frameTime(), double(period));
    player.play();
    // Tracing the third step: at 3 × 500,000 + 10, both frame 2 and frame 3 are due, so frame 2 is
    // skipped and frame 3 shown. In the last step, frames 4 to 8 add five more skips, for 6 in
    // all.
    const struct {
        std::int64_t now;
        int shown, skipped;
    } steps[] = {
        {period - 1, 0, 0},      // frame 1 is not due yet
        {period, 1, 0},          // frame 1 on time
        {3 * period + 10, 3, 1}, // frame 2 is late: dropped, frame 3 shown
        {4 * period - 1, 3, 1},  // still frame 3's time
        {9 * period + 5, 9, 6},  // frames 4 to 8 dropped
    };
    for (const auto& s : steps) {
        now = s.now;
        player.showDueFrame();
        EXPECT_EQ(player.frameNumber(), s.shown) << s.now;
        EXPECT_EQ(player.skippedFrames(), s.skipped) << s.now;
        // The picture shown must be the frame the player reports, not just a counter.
        EXPECT_EQ(frameIndexOf(player.currentFrame()), s.shown);
    }
    EXPECT_EQ(frames.count(), 1 + 3); // the first frame at open, then 1, 3 and 9
}

TEST_F(Movie, PlayerPlaysStepsSeeksAndReportsTheEnd) {
    MoviePlayer player;
    QSignalSpy frames(&player, &MoviePlayer::newFrame);
    QSignalSpy complete(&player, &MoviePlayer::playbackComplete);
    ASSERT_EQ(player.open(path), "");
    EXPECT_EQ(frames.count(), 1); // paused on the first frame
    EXPECT_EQ(player.frameNumber(), 0);
    EXPECT_FALSE(player.isPlaying());

    player.play();
    EXPECT_TRUE(player.isPlaying());
    // Waits up to five seconds of real time for playbackComplete.
    ASSERT_TRUE(complete.wait(5000));
    // Every frame is shown, or dropped when a slow machine reached it late.
    EXPECT_EQ(frames.count() + player.skippedFrames(), 10);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.frameNumber(), 9);

    // Stopping returns the player to frame 0.
    player.stop();
    EXPECT_EQ(player.frameNumber(), 0);
    // step moves relative to the current frame, and the moves below check that it clamps at both
    // ends.
    player.step(3);
    EXPECT_EQ(player.frameNumber(), 3);
    EXPECT_EQ(frameIndexOf(player.currentFrame()), 3);
    player.step(-1);
    EXPECT_EQ(player.frameNumber(), 2);
    player.step(-10); // no further back than the first frame
    EXPECT_EQ(player.frameNumber(), 0);
    player.seekFrame(8);
    EXPECT_EQ(frameIndexOf(player.currentFrame()), 8);
    player.step(10); // no further than the last
    EXPECT_EQ(player.frameNumber(), 9);

    player.seekFrame(1);
    player.play();
    player.pause();
    // Frames shown before the pause are counted, so that any frame arriving during the 200 ms wait
    // is caught.
    const int shown = int(frames.count());
    QTest::qWait(200);
    EXPECT_EQ(frames.count(), shown) << "a paused player shows no frames";

    // Opening a missing file fails, yet the movie that was open stays open.
    EXPECT_FALSE(player.open(tmp.filePath("absent.avi")).isEmpty());
    EXPECT_TRUE(player.isOpen()) << "a failed open keeps the movie that was open";
}

// The sound read after a seek starts at the time sought and runs to the end, resampled to the
// rate and channels asked; a movie without sound says so.
TEST(MovieAudio, ReadsFromTheTimeSoughtToTheEnd) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("tone.avi");
    // The helper reports "no ffmpeg" when the command is missing, which turns into a skip.
    const QString made = MakeMovieWithTone(path, 2, {"-c:a", "pcm_s16le"});
    if (made == "no ffmpeg")
        GTEST_SKIP() << "the ffmpeg command is not installed";
    ASSERT_EQ(made, "");
    MovieAudio audio;
    // The sound is asked for at 8000 Hz mono.
    ASSERT_EQ(audio.open(path, 8000, 1), "");
    EXPECT_EQ(audio.sampleRate(), 8000);
    EXPECT_EQ(audio.channels(), 1);
    const struct {
        std::int64_t at;
        int samples;
    } cases[] = {{0, 16000}, {5'000'000, 12000}, {15'000'000, 4000}, {25'000'000, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(audio.seek(c.at), "");
        QByteArray samples;
        // read is called until it returns false; samples must then hold everything after the seek,
        // counted as two bytes per sample, within 80.
        while (audio.read(samples, 3000)) {
        }
        EXPECT_NEAR(int(samples.size() / 2), c.samples, 80) << c.at;
    }
    const QString silent = tmp.filePath("silent.avi");
    ASSERT_EQ(MakeMovie(silent, 5), "");
    // A movie without sound is refused, and the MovieAudio stays closed.
    EXPECT_TRUE(audio.open(silent).endsWith("the movie has no sound"));
    EXPECT_FALSE(audio.isOpen());
}

namespace {

// One movie of each container and codec family: frames numbered in presentation order from the
// stream's start, whatever the container's own clock or the codec's reordering.
struct NumberedMovie {
    const char* file;
    QStringList encoding;
};

// Two entries use B-frames (mpeg4 and mpeg2 with -bf 2), so decode order differs from presentation
// order. The containers avi, mp4, mkv, mpg and ts each have their own timestamps.
const NumberedMovie kNumberedMovies[] = {
    {"mjpeg.avi", {"-c:v", "mjpeg", "-q:v", "3"}},
    {"mpeg4-bframes.avi", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"}},
    {"h264.avi", {"-c:v", "libx264", "-g", "12", "-pix_fmt", "yuv420p"}},
    {"h264.mp4", {"-c:v", "libx264", "-g", "12", "-pix_fmt", "yuv420p"}},
    {"h264.mkv", {"-c:v", "libx264", "-g", "12", "-pix_fmt", "yuv420p"}},
    {"mpeg2.mpg", {"-c:v", "mpeg2video", "-bf", "2", "-g", "12", "-q:v", "3"}},
    {"h264.ts", {"-c:v", "libx264", "-g", "12", "-pix_fmt", "yuv420p"}},
};

// gtest prints a parameter through this function, so failures show the file name.
void PrintTo(const NumberedMovie& movie, std::ostream* os) { *os << movie.file; }

// Thirty frames span more than two groups of twelve pictures.
constexpr int kNumberedFrames = 30;

struct FrameExact : ::testing::TestWithParam<NumberedMovie> {
    QTemporaryDir tmp;
    QString path;
    MediaReader reader;
    void SetUp() override {
        path = tmp.filePath(GetParam().file);
        const QString e = MakeMovieWithFFmpeg(path, kNumberedFrames, GetParam().encoding);
        if (e == "no ffmpeg")
            GTEST_SKIP() << "the ffmpeg command is not installed";
        ASSERT_EQ(e, "");
        ASSERT_EQ(reader.open(path), "");
    }
    // Turns the reader's position back into a frame number, position × frameCount / duration,
    // rounded. For instance, with 30 frames over 12,000,000 units, a position of 4,400,000 gives
    // 11. The rounding absorbs small offsets in container timestamps.
    int numberOfPosition() const {
        return int(Round(double(reader.position()) * reader.frameCount() / reader.duration()));
    }
};

} // namespace

TEST_P(FrameExact, ReadingFromTheStartGivesEveryFrameInOrder) {
    EXPECT_EQ(reader.frameCount(), kNumberedFrames);
    QImage frame;
    std::vector<int> shown, numbered;
    while (reader.readFrame(frame) == MediaReader::Status::Frame) {
        // Both the number drawn in the picture and the number derived from the position must run
        // 0, 1, …, 29.
        shown.push_back(FrameNumberOf(frame));
        numbered.push_back(numberOfPosition());
    }
    std::vector<int> all(kNumberedFrames);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(shown, all);
    EXPECT_EQ(numbered, all);
    EXPECT_FALSE(reader.damaged()) << reader.errorText().toStdString();
}

TEST_P(FrameExact, EveryFrameCanBeGrabbedForwardAndBack) {
    QImage frame;
    // Every frame, in an order that jumps forward and back across groups of pictures.
    for (int i = 0; i < kNumberedFrames; ++i) {
        // Since 7 and 30 share no factor, k visits each frame once, in the order 3, 10, 17, 24, 1,
        // 8, …, crossing group boundaries both ways.
        const int k = (i * 7 + 3) % kNumberedFrames;
        ASSERT_EQ(GrabFrame(reader, k, frame), "") << k;
        EXPECT_EQ(FrameNumberOf(frame), k) << "grabbing frame " << k;
        EXPECT_EQ(numberOfPosition(), k);
    }
}

TEST_P(FrameExact, ARangeIsReadAsARunReadsIt) {
    // As a video run does: seek to the first frame, read until the frame after the last.
    for (auto [first, last] : {std::pair{0, 5}, {10, 15}, {23, 28}, {4, 4}}) {
        const double frameTime = double(reader.duration()) / reader.frameCount();
        // Seeks to the start time of the first frame, rounded to whole units.
        ASSERT_EQ(reader.seek(Round64(first * frameTime)), "");
        QImage frame;
        std::vector<int> shown, expected;
        // last + 1 is expected too, because the loop stops only after reading a frame past last;
        // so {4, 4} expects 4 and 5.
        for (int n = first; n <= last + 1; ++n)
            expected.push_back(n);
        while (reader.readFrame(frame) == MediaReader::Status::Frame) {
            shown.push_back(FrameNumberOf(frame));
            EXPECT_EQ(numberOfPosition(), shown.back());
            if (numberOfPosition() > last)
                break;
        }
        EXPECT_EQ(shown, expected) << first << ".." << last;
    }
}

// gtest names allow only letters, digits and underscores, so "mpeg4-bframes.avi" becomes
// "mpeg4_bframes_avi".
INSTANTIATE_TEST_SUITE_P(Containers, FrameExact, ::testing::ValuesIn(kNumberedMovies),
                         [](const ::testing::TestParamInfo<NumberedMovie>& info) {
                             QString name = QString::fromLatin1(info.param.file);
                             return name.replace('.', '_').replace('-', '_').toStdString();
                         });
