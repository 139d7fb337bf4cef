/*
 * Tests the video run, StartCinetyper, from end to end. OpenMovieSource fills ws.video and the
 * panel from a generated source movie, and the run writes an AVI. framesOf decodes that output and
 * maps each frame's dominant non-white colour back to a source frame index through FrameColour.
 * This lets the tests check frame ranges, cancelling, source damage, FX points, the placed-glyph
 * limit, saving and thread equivalence. SetUp must run InitFolders and LoadLanguage before opening
 * the source, and it picks the lossless FFV1 codec from the list that ListCodecs fills.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "engines/FXPoints.h"
#include "engines/VideoRun.h"
#include "media/MediaReader.h"
#include "output/MovieFiles.h"
#include "output/PictureExport.h"
#include "persist/FXFile.h"
#include "persist/LanguageFile.h"
#include "raster/Random.h"

using namespace quill;
using namespace quill::test;

namespace {

// The colour most pixels of a frame have that are not the white background.
QRgb dominantInk(const QImage& frame) {
    // Alpha is forced opaque before counting, so the same colour at different alpha counts as one.
    // Pixels within 40 of white are background and are skipped. The map is ordered and the
    // comparison is strict, so ties go to the smaller colour value, and a frame with no ink
    // returns 0.
    std::map<QRgb, int> counts;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = frame.pixel(x, y) | 0xFF000000u;
            if (ColourDistance(c, qRgb(255, 255, 255)) > 40)
                ++counts[c];
        }
    QRgb best = 0;
    int most = 0;
    for (auto [c, n] : counts)
        if (n > most)
            best = c, most = n;
    return best;
}

// The search starts at distance 1000. A match is accepted only within 40, so an output frame that
// matches no source frame appears as -1 in the vectors the tests compare.
int nearestFrame(QRgb ink, int frames) {
    int best = -1, distance = 1000;
    for (int i = 0; i < frames; ++i)
        if (const int d = ColourDistance(ink, FrameColour(i)); d < distance)
            best = i, distance = d;
    return distance <= 40 ? best : -1;
}

// Cancels the run as the Cancel button would, once the frame `at` is being made.
struct CancelAt : Progress {
    Workspace* ws = nullptr;
    int at = -1;
    void pumpEvents() override {
        if (ws->video.VideoBar >= at)
            ws->KeepRunning = false;
    }
};

struct VideoRun : ::testing::Test {
    QTemporaryDir tmp;
    Workspace ws;
    MediaReader source;
    // out is built from tmp, so it must be declared after tmp, which members construct in order of
    // declaration.
    QString out = tmp.filePath("out.avi");

    void SetUp() override {
        ASSERT_EQ(InitFolders(ws, QCoreApplication::applicationDirPath()), "");
        LoadLanguage(ws, "English");
        ws.Updating = false;
        ws.ArtMode = kVideoMode;
        ws.panel.QuickBox = 1;
        ws.panel.QuickEdit = QStringLiteral("QUILL ");
        ws.panel.FontSizeBar = 8;
        ws.panel.LineDistBar = 10;
        ws.WorkFont.size = 8;
        // The source has 20 frames of 96x64 at 10 fps, the figures the opening test checks.
        openSource(20, 96, 64, 10);
        // Lossless frames, so that each one shows which source frame it was made from.
        ListCodecs(ws);
        ws.video.VideoCodecIndex = int(ws.CodecFourCCs.indexOf("FFV1"));
    }
    // The file name carries the frame rate, so each reopen at a new rate makes a new file instead
    // of overwriting the open one.
    void openSource(int frames, int w, int h, int fps) {
        const QString path = tmp.filePath(QStringLiteral("src%1.avi").arg(fps));
        ASSERT_EQ(MakeMovie(path, frames, w, h, fps), "");
        ASSERT_EQ(OpenMovieSource(ws, source, path), "");
    }
    // The source frame each output frame was made from.
    std::vector<int> framesOf(const QString& movie) {
        MediaReader reader;
        EXPECT_EQ(reader.open(movie), "");
        std::vector<int> made;
        QImage frame;
        // Reading stops at the first status that is not Frame, whether that is the end of the
        // movie or an error.
        while (reader.readFrame(frame) == MediaReader::Status::Frame)
            made.push_back(nearestFrame(dominantInk(frame), ws.video.FrameCount));
        return made;
    }
};

} // namespace

TEST_F(VideoRun, OpeningTakesTheMoviesFiguresAndRate) {
    EXPECT_EQ(ws.video.FrameWidth, 96);
    EXPECT_EQ(ws.video.FrameHeight, 64);
    EXPECT_EQ(ws.video.FrameCount, 20);
    EXPECT_FLOAT_EQ(ws.video.FrameTimeIn, 1'000'000.0f);
    EXPECT_EQ(ws.panel.SpinRate, 10);
    EXPECT_EQ(ws.panel.LastEdit, "20");
    EXPECT_EQ(MovieInfoLabels(ws, source),
              (QStringList{"Frame rate: 10.00 fps", "Movie length:  2.00 sec", "Frame count: 20",
                           "Frame size: 96x64 pixels"}));
    // The pairs show 25 fps kept, 60 lowered to 30 and 5 raised to 10.
    for (auto [fps, spin] : {std::pair{25, 25}, {60, 30}, {5, 10}}) {
        openSource(3, 32, 32, fps);
        EXPECT_EQ(ws.panel.SpinRate, spin) << fps << " fps";
    }
}

// The run writes one frame past LastFrame. First 3 and last 7 give frames 3 to 8, six in all.
TEST_F(VideoRun, TheFrameThatPassesLastFrameIsTheLastOneWritten) {
    ws.panel.FirstEdit = "3";
    ws.panel.LastEdit = "7";
    const RunOutcome outcome = StartCinetyper(ws, source, out);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(framesOf(out), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ws.video.OutFrameCount, 6);
    EXPECT_FLOAT_EQ(ws.video.FrameTimeOut, 1'000'000.0f);
    EXPECT_EQ(AviCompression(out), "FFV1");
    EXPECT_EQ(ws.VideoState, 0);
    EXPECT_EQ(ws.PlacedLimit, 0) << "the video run's limit ends with the run";
    // The last frame made is what saving a picture in the video mode writes.
    ws.ArtMode = kVideoMode;
    EXPECT_EQ(ModePicture(ws).size(), QSize(ws.video.FrameWidth, ws.video.FrameHeight));
}

// Each source uses a group of 12 pictures with 2 B-frames, so the asked first frame can fall
// inside a group and must still be reached exactly.
TEST_F(VideoRun, ProgramAndTransportStreamsRunFromTheFrameAsked) {
    // Their first group of pictures was lost and the run began at the next keyframe.
    for (const char* name : {"src.mpg", "src.ts"}) {
        const QString path = tmp.filePath(name);
        const QString e =
            MakeMovieWithFFmpeg(path, 30,
                                {"-c:v", QString(name).endsWith("mpg") ? "mpeg2video" : "libx264",
                                 "-g", "12", "-bf", "2", "-pix_fmt", "yuv420p"});
        // Only a missing ffmpeg command skips the test; any other error from making the movie
        // fails it.
        if (e == "no ffmpeg")
            GTEST_SKIP() << "the ffmpeg command is not installed";
        ASSERT_EQ(e, "");
        ASSERT_EQ(OpenMovieSource(ws, source, path), "");
        EXPECT_EQ(ws.video.FrameCount, 30) << name;
        for (auto [first, last] : {std::pair{0, 5}, {10, 15}}) {
            ws.panel.FirstEdit = QString::number(first);
            ws.panel.LastEdit = QString::number(last);
            const RunOutcome outcome = StartCinetyper(ws, source, out);
            ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
            // last - first + 2 counts the extra frame past LastFrame; 10..15 expects 10 to 16,
            // seven frames.
            std::vector<int> expected(std::size_t(last - first + 2));
            std::iota(expected.begin(), expected.end(), first);
            EXPECT_EQ(framesOf(out), expected) << name << " " << first << ".." << last;
        }
    }
}

// LastFrame stays at the 20 set on opening, but the source only has frames 0 to 19. The run ends
// at 19 without recording any source damage.
TEST_F(VideoRun, ASourceShorterThanLastFrameEndsAtItsEnd) {
    ws.panel.FirstEdit = "15";
    const RunOutcome outcome = StartCinetyper(ws, source, out);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(framesOf(out), (std::vector<int>{15, 16, 17, 18, 19}));
    EXPECT_TRUE(ws.video.SourceDamage.isEmpty());
}

TEST_F(VideoRun, CancelWritesTheFrameBeingMadeAndClosesAValidMovie) {
    CancelAt cancel;
    cancel.ws = &ws;
    cancel.at = 4;
    ws.setProgress(&cancel);
    const RunOutcome outcome = StartCinetyper(ws, source, out);
    ws.setProgress(nullptr);
    EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(framesOf(out), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Each case must be refused before anything changes. VideoBar keeps the marker 77, VideoState
// stays 0 and no output file appears. The cases cover unreadable numbers, a first frame after the
// last, frames outside the movie, QuickText of only line breaks, and an unknown compressor in
// ASCII mode.
TEST_F(VideoRun, RefusalsComeBeforeAnythingChanges) {
    struct Case {
        QString first, last;
        bool ascii;
        QString quick;
        int codec;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {"abc", "5", false, "Q", 0, "abc"},        {"0", "5x", false, "Q", 0, "5x"},
        {"6", "5", false, "Q", 0, "0 to 20"},      {"0", "21", false, "Q", 0, "0 to 20"},
        {"-1", "5", false, "Q", 0, "0 to 20"},     {"20", "20", false, "Q", 0, "0 to 20"},
        {"0", "5", false, "\n\n", 0, "QuickText"}, {"0", "5", true, "Q", 9999, "compressor"},
    };
    // The file is removed first, so the existence check later shows that the refused run wrote
    // nothing.
    QFile::remove(out);
    for (const Case& c : cases) {
        ws.panel.FirstEdit = c.first;
        ws.panel.LastEdit = c.last;
        ws.panel.VidRadio1 = !c.ascii;
        ws.panel.VidRadio2 = c.ascii;
        ws.panel.QuickEdit = c.quick;
        ws.video.VideoCodecIndex = c.codec;
        ws.video.VideoBar = 77;
        const RunOutcome outcome = StartCinetyper(ws, source, out);
        SCOPED_TRACE(c.mentions);
        EXPECT_TRUE(outcome.error.contains(c.mentions)) << outcome.error.toStdString();
        EXPECT_EQ(ws.VideoState, 0);
        EXPECT_EQ(ws.video.VideoBar, 77);
        EXPECT_FALSE(QFile::exists(out));
    }
    // A reader that was never opened is refused as having no source movie.
    MediaReader closed;
    EXPECT_TRUE(StartCinetyper(ws, closed, out).error.contains("no source movie"));
}

// A 30-frame MJPG movie cut to 60% of its bytes. The run still succeeds and keeps some frames but
// not all, and SourceDamage begins with the cut file's name.
TEST_F(VideoRun, ADamagedSourceKeepsTheFramesBeforeTheDamageAndSaysSo) {
    const QString whole = tmp.filePath("whole.avi");
    ASSERT_EQ(MakeMovie(whole, 30, 320, 240, 24, "MJPG"), "");
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString cut = WriteFile(tmp, "cut.avi", bytes.left(bytes.size() * 6 / 10));
    ASSERT_EQ(OpenMovieSource(ws, source, cut), "");
    const RunOutcome outcome = StartCinetyper(ws, source, out);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_TRUE(ws.video.SourceDamage.startsWith(cut)) << ws.video.SourceDamage.toStdString();
    EXPECT_GT(ws.video.OutFrameCount, 0);
    EXPECT_LT(ws.video.OutFrameCount, 30);

    // A file that is no movie is refused when it is opened, and leaves the open one alone.
    const QString notMovie = WriteFile(tmp, "list.avi", "eggs, milk, flour");
    // The refusal message begins with the rejected path, and SourceMovieName still names the
    // earlier cut movie.
    EXPECT_TRUE(OpenMovieSource(ws, source, notMovie).startsWith(notMovie));
    EXPECT_EQ(ws.video.SourceMovieName, cut);
}

// With FX points applied and LastEdit 11, the run writes 13 frames, 0 to 12. Font size and work
// font end at the second point's 16, while glyph angle and chaoticness go back to 0 after the run.
TEST_F(VideoRun, FXPointsDriveTheRunAndTheLastFrameKeepsItsSize) {
    const QString fx = WriteFile(tmp, "fx.txt", "1,0,6,0,0\n2,10,16,90,40\n");
    ASSERT_EQ(LoadFXfile(ws, fx), "");
    ws.panel.ApplyFXBox = 1;
    ws.panel.LastEdit = "11";
    const RunOutcome outcome = StartCinetyper(ws, source, out);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(ws.FontSize, 16);
    EXPECT_EQ(ws.WorkFont.size, 16);
    EXPECT_EQ(ws.GlyphAngle, 0) << "released with the run";
    EXPECT_EQ(ws.Chaoticness, 0);
    EXPECT_EQ(ws.video.OutFrameCount, 13);
}

// 400x300 frames with size-4 glyphs in fixed-size mode give more cells than the limit, so
// PlacedCount stops at exactly kVideoPlacedLimit.
TEST_F(VideoRun, PlacedGlyphsStopAtTheVideoLimit) {
    openSource(12, 400, 300, 10);
    ws.panel.FontSizeBar = 4;
    ws.panel.LineDistBar = 4;
    ws.panel.MatchBox = 2; // fixed size: every cell gets a character
    const RunOutcome outcome = StartCinetyper(ws, source, out);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(ws.PlacedCount, kVideoPlacedLimit);
}

// ASCII frames with LastEdit 2 give 4 output frames (0 to 3) at the source size, both with and
// without blocks. Neither leaves text or HTML pad lines behind, and only the non-block run places
// glyphs.
TEST_F(VideoRun, AsciiAndBlockFramesLeaveNoTextBehind) {
    ws.panel.VidRadio1 = 0;
    ws.panel.VidRadio2 = 1;
    ws.panel.LastEdit = "2";
    for (int block : {0, 1}) {
        ws.panel.BlokBox = block;
        const RunOutcome outcome = StartCinetyper(ws, source, out);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_TRUE(ws.TextPadLines.isEmpty());
        EXPECT_TRUE(ws.HTMLPadLines.isEmpty());
        MediaReader result;
        ASSERT_EQ(result.open(out), "");
        EXPECT_EQ(result.frameCount(), 4);
        EXPECT_EQ(result.frameSize(), QSize(96, 64));
        if (!block) {
            EXPECT_GT(ws.PlacedCount, 0);
        }
    }
}

// The run spans frames 100 to 200. At 109 after 20 s, the text reads 03:00; at 149 after 60 s,
// 01:00; and one hour at frame 100 gives 5940:00. No time elapsed, or a frame past LastFrame,
// gives 00:00.
TEST(RemainingTime, FollowsTheShareOfFramesDone) {
    Workspace ws;
    LoadLanguage(ws, "English");
    const QDateTime t0(QDate(2024, 5, 1), QTime(10, 0, 0));
    ws.video.RunStartTime = t0;
    ws.video.FirstFrame = 100;
    ws.video.LastFrame = 200;
    struct Case {
        int current;
        int elapsedMs;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{109, 20'000, "03:00"},
                                           {109, 20'900, "02:59"}, // whole seconds elapsed
                                           {149, 60'000, "01:00"},
                                           {100, 0, "00:00"},
                                           {100, 3'600'000, "5940:00"},
                                           {250, 10'000, "00:00"}}) {
        ws.video.VideoBar = c.current;
        EXPECT_EQ(RemainingTimeText(ws, t0.addMSecs(c.elapsedMs)),
                  QStringLiteral("Time remaining: ") + c.text)
            << c.current << " at " << c.elapsedMs << " ms";
    }
}

// With LastEdit 1 the run writes frames 0 to 2 into TempMovieName, since no output path is given.
TEST_F(VideoRun, SavingCopiesUnderAnAviNameAndThenDropsTheTemporaryMovie) {
    ws.panel.LastEdit = "1";
    ASSERT_TRUE(StartCinetyper(ws, source).ok());
    const QString temp = ws.video.TempMovieName;
    ASSERT_TRUE(QFile::exists(temp));

    // A failed copy keeps the temporary movie.
    EXPECT_TRUE(SaveCinetypedMovie(ws, tmp.filePath("no/such/dir/x.avi")).contains("x.avi"));
    EXPECT_TRUE(QFile::exists(temp));

    // Saving as "Mine.AVI" adds ".avi" and so overwrites the existing "Mine.AVI.avi". savedAs
    // reports that name, the temporary movie is deleted, and only one Mine file remains in the
    // folder.
    const QString existing = WriteFile(tmp, "Mine.AVI.avi", "old");
    QString savedAs;
    EXPECT_EQ(SaveCinetypedMovie(ws, tmp.filePath("Mine.AVI"), &savedAs), "");
    EXPECT_EQ(savedAs, existing);
    MediaReader saved;
    ASSERT_EQ(saved.open(savedAs), "");
    EXPECT_EQ(saved.frameCount(), 3);
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Hidden | QDir::Files).filter("Mine").size() == 1);
}

// Frame 6 becomes SourceBmp at the movie's width, with its colour within 2 of the frame's. Frame
// 20 is outside the movie, and the refusal names the range 0..19.
TEST_F(VideoRun, AFrameBecomesTheSourcePicture) {
    ASSERT_EQ(CopyFrameToSource(ws, source, 6), "");
    EXPECT_EQ(ws.SourceBmp.width(), 96);
    EXPECT_LE(ColourDistance(ws.SourceBmp.pixel(40, 30), FrameColour(6)), 2);
    EXPECT_TRUE(CopyFrameToSource(ws, source, 20).contains("0..19"));
}

// Decoding and compressing on threads of their own must not change a byte of the movie: the
// random choices (chaos, the ASCII levels) are drawn in frame order on the run's thread either
// way, and the frames reach the compressor in order.
TEST_F(VideoRun, APipelinedRunWritesTheSameMovieAsOneThread) {
    // Both FX points carry values in every field, so the FX run exercises the random chaos draws
    // too.
    const QString fx = WriteFile(tmp, "fx.txt", "1,0,6,0,8\n2,12,14,90,40\n");
    struct Case {
        const char* name;
        int ascii, block;
        bool fx;
        const char* codec;
    };
    for (const Case& c : {Case{"mosaic", 0, 0, false, "FFV1"}, Case{"ascii", 1, 0, false, "FFV1"},
                          Case{"block", 1, 1, false, "FFV1"}, Case{"mosaic fx", 0, 0, true, "FFV1"},
                          Case{"ascii MJPG", 1, 0, false, "MJPG"}}) {
        SCOPED_TRACE(c.name);
        ws.panel.VidRadio1 = !c.ascii;
        ws.panel.VidRadio2 = c.ascii;
        ws.panel.BlokBox = c.block;
        ws.panel.ChaoticBar = 6;
        // FXCount is reset before each case, so FX points loaded by an earlier case do not carry
        // over.
        ws.video.FXCount = 0;
        if (c.fx) {
            ASSERT_EQ(LoadFXfile(ws, fx), "");
        }
        ws.panel.ApplyFXBox = c.fx;
        ws.video.VideoCodecIndex = int(ws.CodecFourCCs.indexOf(c.codec));
        QByteArray movies[2];
        for (VideoThreads threads : {VideoThreads::One, VideoThreads::Pipelined}) {
            // The same seed before each run makes the random draws comparable. The single-thread
            // movie lands in movies[1] and the pipelined one in movies[0].
            SeedRandom(7);
            const QString path = tmp.filePath(
                QStringLiteral("%1-%2.avi").arg(c.name).arg(threads == VideoThreads::One));
            const RunOutcome outcome = StartCinetyper(ws, source, path, threads);
            ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
            EXPECT_EQ(ws.video.OutFrameCount, 20);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            movies[threads == VideoThreads::One] = file.readAll();
        }
        // The non-empty check keeps two empty reads from passing as equal.
        EXPECT_GT(movies[0].size(), 0);
        EXPECT_TRUE(movies[0] == movies[1]) << "the movies differ";
    }
}
