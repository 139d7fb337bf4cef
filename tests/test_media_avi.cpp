/*
 * Tests the offered AVI compressor list and AviWriter. The list must have a fixed shape: MJPG
 * first, unique four-character codes, and no hardware encoders. Each offered compressor must write
 * a movie that MediaReader reads back frame by frame, with the centre pixel within a colour
 * distance of 16 of FrameColour(i). A write that is destroyed, abandoned or refused at create must
 * leave any existing file untouched and no "*.part" file behind. Refusals must name both the file
 * and the problem.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "media/AviCodecs.h"
#include "media/MediaReader.h"

using namespace quill;
using namespace quill::test;

namespace {

// Lists every file ending in ".part" in the directory, hidden ones included; the tests expect an
// empty list after each write, whether it was finished, abandoned or refused.
QStringList leftovers(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden);
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// as empty instead of failing inside the helper.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AviCodecs, TheUsualCompressorsLeadWithMotionJpegFirst) {
    const std::vector<AviCodec>& codecs = AviCodecs();
    // At least the seven compressors that the round-trip test below writes must be offered.
    ASSERT_GE(codecs.size(), 7u);
    EXPECT_EQ(codecs[0].fourCC, "MJPG");
    QStringList fourCCs;
    for (const AviCodec& c : codecs) {
        // Every code is exactly four characters, so the uncompressed entry is "DIB " with a
        // padding space.
        EXPECT_EQ(c.fourCC.size(), 4) << c.encoder.constData();
        EXPECT_FALSE(c.name.isEmpty());
        EXPECT_FALSE(fourCCs.contains(c.fourCC)) << "twice: " << c.fourCC.toStdString();
        fourCCs << c.fourCC;
    }
    // Hardware encoders fail on machines without the hardware; they must not be offered.
    for (const AviCodec& c : codecs)
        EXPECT_FALSE(c.encoder.endsWith("_vaapi") || c.encoder.endsWith("_qsv") ||
                     c.encoder.endsWith("_nvenc") || c.encoder.endsWith("_v4l2m2m"))
            << c.encoder.constData();
    // The lookup accepts lower case ("mjpg" finds index 0) and a code without its padding space
    // ("DIB" finds "DIB "), and returns -1 for an unknown code.
    EXPECT_EQ(FindAviCodec("mjpg"), 0);
    EXPECT_EQ(FindAviCodec("DIB"), fourCCs.indexOf("DIB "));
    EXPECT_EQ(FindAviCodec("NOPE"), -1);
}

TEST(AviWriter, EachUsualCompressorWritesAMovieThatReadsBack) {
    QTemporaryDir tmp;
    for (const char* fourCC : {"MJPG", "H264", "FMP4", "XVID", "FFV1", "HFYU", "DIB "}) {
        // A missing compressor is recorded as a failure, but the loop goes on so the others are
        // still checked.
        if (FindAviCodec(fourCC) < 0) {
            ADD_FAILURE() << fourCC << " is not offered by this FFmpeg";
            continue;
        }
        SCOPED_TRACE(fourCC);
        const QString path = tmp.filePath(QString(fourCC).trimmed() + ".avi");
        // Six frames of 64 x 48 at 12 fps; an empty string means success.
        ASSERT_EQ(MakeMovie(path, 6, 64, 48, 12, fourCC), "");
        // The uncompressed movie is expected to carry four zero bytes as its compression tag
        // instead of its own code.
        const QByteArray expectedTag =
            QByteArray(fourCC) == "DIB " ? QByteArray(4, '\0') : QByteArray(fourCC);
        EXPECT_EQ(AviCompression(path), expectedTag);
        MediaReader reader;
        ASSERT_EQ(reader.open(path), "");
        EXPECT_EQ(reader.frameCount(), 6);
        EXPECT_EQ(reader.frameSize(), QSize(64, 48));
        EXPECT_DOUBLE_EQ(reader.frameRate(), 12.0);
        QImage frame;
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(reader.readFrame(frame), MediaReader::Status::Frame) << "frame " << i;
            // The centre pixel (32, 24) may differ by up to 16 from the frame's colour, which
            // leaves room for lossy compressors.
            EXPECT_LE(ColourDistance(frame.pixel(32, 24), FrameColour(i)), 16) << "frame " << i;
            EXPECT_EQ(qAlpha(frame.pixel(32, 24)), 255);
        }
        // After the six frames the next read must report End, and the reader must not count the
        // movie as damaged.
        EXPECT_EQ(reader.readFrame(frame), MediaReader::Status::End);
        EXPECT_FALSE(reader.damaged()) << reader.errorText().toStdString();
    }
    EXPECT_TRUE(leftovers(tmp).isEmpty());
}

TEST(AviWriter, EveryOfferedCompressorWritesAMovieThatReadsBack) {
    // AMVF failed after its first frames ("experimental"), ULRA wrote frames nothing decodes,
    // drac wrong colours, all while the run reported success.
    for (const char* broken : {"AMVF", "ULRA", "drac", "CLJR", "SHQ0"})
        EXPECT_EQ(FindAviCodec(broken), -1) << broken << " is offered";
    QTemporaryDir tmp;
    for (const AviCodec& c : AviCodecs()) {
        // The rates of the video mode; an ordinary size and an odd one, which an encoder may
        // refuse when the movie is created, but not once frames were written.
        for (auto [size, fps] : {std::pair{QSize(64, 48), 30}, {QSize(97, 61), 10}}) {
            SCOPED_TRACE(QStringLiteral("%1 (%2) at %3 x %4")
                             .arg(c.fourCC, QString::fromLatin1(c.encoder))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            // One path serves every case; removing it first keeps a previous case's movie from
            // being read back.
            const QString path = tmp.filePath("movie.avi");
            QFile::remove(path);
            AviWriter writer;
            const QString refused = writer.create(path, fps, c.fourCC, size);
            // Only the odd size 97 x 61 may be refused, and the message must say so; any refusal
            // at 64 x 48 fails, because 64 % 2 is 0.
            if (!refused.isEmpty()) {
                EXPECT_TRUE(size.width() % 2 && refused.contains("refuses frames of 97 x 61"))
                    << refused.toStdString();
                continue;
            }
            constexpr int kFrames = 8;
            for (int i = 0; i < kFrames; ++i)
                ASSERT_EQ(writer.appendFrame(FramePicture(i, size.width(), size.height())), "");
            ASSERT_EQ(writer.close(), "");
            MediaReader reader;
            ASSERT_EQ(reader.open(path), "");
            QImage frame;
            int frames = 0;
            while (reader.readFrame(frame) == MediaReader::Status::Frame) {
                // The centre is sampled at size / 2, so (48, 30) for the odd size.
                EXPECT_LE(ColourDistance(frame.pixel(size.width() / 2, size.height() / 2),
                                         FrameColour(frames)),
                          16)
                    << "frame " << frames;
                ++frames;
            }
            EXPECT_EQ(frames, kFrames);
            EXPECT_FALSE(reader.damaged()) << reader.errorText().toStdString();
        }
    }
}

TEST(AviWriter, AnUnfinishedMovieNeverReplacesTheUsersFile) {
    QTemporaryDir tmp;
    // The target path already holds a file that is not a movie, standing for one the user wants
    // kept.
    const QString path = WriteFile(tmp, "movie.avi", "the user's old movie");
    {
        AviWriter writer;
        ASSERT_EQ(writer.create(path, 24, "MJPG", QSize(32, 32)), "");
        ASSERT_EQ(writer.appendFrame(FramePicture(0, 32, 32)), "");
        // While frames are being written, the target still holds its old contents.
        EXPECT_EQ(contents(path), "the user's old movie"); // nothing written there yet
    }                                                      // destroyed without close(): abandoned
    EXPECT_EQ(contents(path), "the user's old movie");
    EXPECT_TRUE(leftovers(tmp).isEmpty()) << leftovers(tmp).join(' ').toStdString();

    AviWriter writer;
    ASSERT_EQ(writer.create(path, 24, "MJPG", QSize(32, 32)), "");
    ASSERT_EQ(writer.appendFrame(FramePicture(0, 32, 32)), "");
    // An explicit abandon() must leave the file just as destruction without close() did.
    writer.abandon();
    EXPECT_EQ(contents(path), "the user's old movie");

    // A finished write does replace the file, and the result reads back with its three frames.
    ASSERT_EQ(MakeMovie(path, 3, 32, 32, 24, "MJPG"), "");
    MediaReader reader;
    ASSERT_EQ(reader.open(path), "");
    EXPECT_EQ(reader.frameCount(), 3);
    EXPECT_TRUE(leftovers(tmp).isEmpty());
    // A freshly written plain file gives the permissions an ordinary new file gets here.
    const QString plain = WriteFile(tmp, "plain.txt", "x");
    EXPECT_EQ(QFile::permissions(path), QFile::permissions(plain))
        << "the finished movie has ordinary permissions, not the temporary file's";
}

TEST(AviWriter, RefusalsNameTheFileAndTheProblem) {
    QTemporaryDir tmp;
    struct Case {
        QString path;
        QString fourCC;
        QSize size;
        const char* mentions;
    };
    // The cases are an unknown code, a missing folder, a zero width and an odd size for H264.
    const std::vector<Case> cases = {
        {tmp.filePath("a.avi"), "ZZZZ", {32, 32}, "ZZZZ"},
        {tmp.filePath("no/such/folder/b.avi"), "MJPG", {32, 32}, "b.avi"},
        {tmp.filePath("c.avi"), "MJPG", {0, 32}, "0 x 32"},
        {tmp.filePath("d.avi"), "H264", {33, 31}, "H264"}, // 4:2:0 needs even sizes
    };
    for (const Case& c : cases) {
        AviWriter writer;
        const QString e = writer.create(c.path, 24, c.fourCC, c.size);
        EXPECT_TRUE(e.contains(QFileInfo(c.path).fileName())) << e.toStdString();
        EXPECT_TRUE(e.contains(c.mentions)) << e.toStdString();
        // Every refusal leaves the writer closed and nothing at the target path.
        EXPECT_FALSE(writer.isOpen());
        EXPECT_FALSE(QFile::exists(c.path));
    }
    EXPECT_TRUE(leftovers(tmp).isEmpty());
}
