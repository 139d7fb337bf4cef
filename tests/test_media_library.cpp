// FFmpeg is opened on first use, not linked: the programs start without it, every function media/
// calls is found in its library, and when the libraries are missing or broken every movie entry
// point refuses with the reason instead of crashing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "media/AviCodecs.h"
#include "media/AviWriter.h"
#include "media/FFmpegLibrary.h"
#include "media/MediaReader.h"
#include "media/MoviePlayer.h"

using namespace quill;
using namespace quill::test;
using media::FFmpegLibrary;
using media::FFmpegLibraryFileNames;
using media::FFmpegLibraryFiles;

namespace {

constexpr char kNeedsFFmpeg[] = "movies need the FFmpeg libraries: ";
// Set in the copy of the test runner that runs with broken FFmpeg libraries: the movie to try.
constexpr char kChildMovieVariable[] = "QUILL_TEST_MOVIE_WITHOUT_FFMPEG";

// The functions of the table that were found, by name.
QStringList foundFunctions(const FFmpegLibrary& lib) {
    QStringList found;
#define QUILL_FFMPEG_FOUND(libName, name)                                                          \
    if (lib.name)                                                                                  \
        found << QStringLiteral(#name);
    QUILL_FFMPEG_FUNCTIONS(QUILL_FFMPEG_FOUND)
#undef QUILL_FFMPEG_FOUND
    return found;
}

int tableSize() {
    int n = 0;
#define QUILL_FFMPEG_COUNT(libName, name) ++n;
    QUILL_FFMPEG_FUNCTIONS(QUILL_FFMPEG_COUNT)
#undef QUILL_FFMPEG_COUNT
    return n;
}

CliResult runWith(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Runs in a copy of this test runner started with broken FFmpeg libraries (see below).
void expectEveryEntryPointRefuses(const QString& movie) {
    const QString library = QString::fromLatin1(FFmpegLibraryFileNames()[media::AvCodec]);
    const auto refusal = [&](const QString& e, const QString& file) {
        return e.contains(file) && e.contains(kNeedsFFmpeg) && e.contains(library);
    };
    ASSERT_FALSE(media::FFmpeg().loaded());
    const QString reason = media::FFmpeg().error();
    EXPECT_TRUE(reason.startsWith(kNeedsFFmpeg) && reason.contains(library))
        << reason.toStdString();

    EXPECT_TRUE(AviCodecs().empty());
    EXPECT_EQ(AviCodecsError(), reason);
    EXPECT_EQ(FindAviCodec("MJPG"), -1);

    MediaReader reader;
    const QString opened = reader.open(movie);
    EXPECT_TRUE(refusal(opened, QFileInfo(movie).fileName())) << opened.toStdString();
    EXPECT_FALSE(reader.isOpen());
    QImage frame;
    EXPECT_EQ(reader.readFrame(frame), MediaReader::Status::Error);
    EXPECT_NE(reader.seek(0), "");
    EXPECT_NE(GrabFrame(reader, 0, frame), "");
    // A missing file is still reported as missing.
    EXPECT_TRUE(reader.open(movie + ".gone").contains("no such movie file"));

    MoviePlayer player;
    const QString played = player.open(movie);
    EXPECT_TRUE(refusal(played, QFileInfo(movie).fileName())) << played.toStdString();
    EXPECT_FALSE(player.isOpen());

    QTemporaryDir tmp;
    const QString out = tmp.filePath("out.avi");
    AviWriter writer;
    const QString created = writer.create(out, 24, "MJPG", QSize(32, 32));
    EXPECT_TRUE(refusal(created, "out.avi")) << created.toStdString();
    EXPECT_FALSE(writer.isOpen());
    EXPECT_NE(writer.appendFrame(FramePicture(0, 32, 32)), "");
    EXPECT_NE(writer.close(), "");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace

TEST(FFmpegLibrary, FindsEveryFunctionOfTheTableInItsLibrary) {
    const FFmpegLibraryFiles files = FFmpegLibraryFileNames();
    EXPECT_EQ(files[media::AvUtil], "libavutil.so." + QByteArray::number(LIBAVUTIL_VERSION_MAJOR));
    EXPECT_EQ(files[media::AvCodec],
              "libavcodec.so." + QByteArray::number(LIBAVCODEC_VERSION_MAJOR));
    const FFmpegLibrary lib(files);
    ASSERT_TRUE(lib.loaded()) << lib.error().toStdString();
    EXPECT_EQ(lib.error(), "");
    EXPECT_EQ(foundFunctions(lib).size(), tableSize());
    EXPECT_EQ(lib.errorText(AVERROR_EOF), "End of file");
    EXPECT_TRUE(lib.errorText(AVERROR(ENOENT)).contains("No such file"))
        << lib.errorText(AVERROR(ENOENT)).toStdString();
    // The program's own table is the same libraries, loaded once.
    EXPECT_TRUE(media::FFmpeg().loaded());
    EXPECT_EQ(&media::FFmpeg(), &media::FFmpeg());
}

TEST(FFmpegLibrary, AMissingLibraryOrFunctionLeavesAnEmptyTableAndTheReason) {
    const FFmpegLibraryFiles real = FFmpegLibraryFileNames();
    struct Case {
        media::FFmpegLib slot;
        QByteArray file;
        QString mentions;
    };
    const std::vector<Case> cases = {
        // the first, a middle and the last library missing
        {media::AvUtil, "libquill-missing-avutil.so.1", "libquill-missing-avutil.so.1"},
        {media::AvCodec, "libquill-missing-avcodec.so.1", "libquill-missing-avcodec.so.1"},
        {media::AvFormat, "libquill-missing-avformat.so.1", "libquill-missing-avformat.so.1"},
        // a library without the functions looked up in it
        {media::AvFormat, real[media::AvUtil], "undefined symbol"},
        {media::SwScale, real[media::AvUtil], "undefined symbol: sws_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        FFmpegLibraryFiles files = real;
        files[c.slot] = c.file;
        const FFmpegLibrary lib(files);
        EXPECT_FALSE(lib.loaded());
        EXPECT_TRUE(lib.error().startsWith(kNeedsFFmpeg)) << lib.error().toStdString();
        EXPECT_TRUE(lib.error().contains(c.mentions)) << lib.error().toStdString();
        EXPECT_EQ(foundFunctions(lib), QStringList()) << "a half-filled table is never offered";
        EXPECT_EQ(lib.errorText(AVERROR_EOF), QStringLiteral("error %1").arg(AVERROR_EOF));
    }
    // Failed attempts leave the real libraries usable.
    const FFmpegLibrary again(real);
    EXPECT_TRUE(again.loaded()) << again.error().toStdString();
}

TEST(MoviesWithoutFFmpeg, StartWithoutItAndRefuseMoviesWithTheReason) {
    if (const QString movie = qEnvironmentVariable(kChildMovieVariable); !movie.isEmpty()) {
        expectEveryEntryPointRefuses(movie);
        return;
    }
    QTemporaryDir tmp;
    const QString movie = tmp.filePath("clip.avi");
    ASSERT_EQ(MakeMovie(movie, 3), "");
    // Broken copies of the codec and container libraries, found first through LD_LIBRARY_PATH:
    // a program that needs them at start does not start at all; ours must, and must refuse only
    // the movies, naming the file and the library.
    const QString broken = tmp.filePath("broken-ffmpeg");
    ASSERT_TRUE(QDir().mkpath(broken));
    const FFmpegLibraryFiles files = FFmpegLibraryFileNames();
    for (const media::FFmpegLib lib : {media::AvCodec, media::AvFormat})
        WriteFile(tmp, "broken-ffmpeg/" + QString::fromLatin1(files[lib]), "not a library");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys()) // the copy of the runner writes no report of ours
        if (name.startsWith("GTEST_"))
            env.remove(name);
    const QString searchPath = env.value("LD_LIBRARY_PATH");
    env.insert("LD_LIBRARY_PATH", searchPath.isEmpty() ? broken : broken + ":" + searchPath);
    env.insert("QT_QPA_PLATFORM", "offscreen");

    const QString cli = QStringLiteral(QUILL_CLI_PATH);
    const CliResult version = runWith(cli, {"--version"}, env);
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("quillomat ")) << version.out.toStdString();

    const QString library = QString::fromLatin1(files[media::AvCodec]);
    struct Case {
        QStringList args;
        QString leftBehind;
    };
    const std::vector<Case> cases = {
        {{"frame", movie, "--at", "0", "-o", tmp.filePath("still.png")}, tmp.filePath("still.png")},
        {{"video", movie, "-o", tmp.filePath("art.avi")}, tmp.filePath("art.avi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = runWith(cli, c.args, env);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("clip.avi") && r.err.contains(kNeedsFFmpeg) &&
                    r.err.contains(library))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(c.leftBehind));
    }

    // The compressor list and a chosen compressor say why there are none.
    for (const QStringList& args :
         {QStringList{"video", "--list-codecs"},
          QStringList{"video", movie, "--codec", "MJPG", "-o", tmp.filePath("b.avi")}}) {
        const CliResult r = runWith(cli, args, env);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(kNeedsFFmpeg) && r.err.contains(library)) << r.err.toStdString();
    }

    // media's entry points, in a copy of this runner (which must start without FFmpeg too).
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    env.insert(kChildMovieVariable, movie);
    const CliResult child = runWith(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name())}, env);
    EXPECT_EQ(child.code, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test.")) << child.out.toStdString();
}
