// Times a whole video run: every frame of a movie through the text mosaic or the ASCII engine
// and into an MJPG movie, with the settings a new user starts with. Prints the frames, the wall
// time, frames per second and the peak resident memory of the process. The peak only grows
// within a process, so bench/run_video_bench.sh runs each case in a process of its own.
//
//   quill_bench_video MOVIE [--ascii] [--one-thread] [--no-header]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "engines/VideoRun.h"
#include "persist/LanguageFile.h"
#include "raster/Formatting.h"
#include "raster/HeadlessApplication.h"
#include "raster/ProgramFiles.h"
#include "raster/Random.h"

namespace {

double megabytes(std::uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

QString bundledText() {
    return quill::BundledDataPath(QCoreApplication::applicationDirPath()) + "/sample.txt";
}

} // namespace

int main(int argc, char** argv) {
    quill::HeadlessApplication app(argc, argv, QStringLiteral("quill_bench_video"));
    QCommandLineParser parser;
    parser.setApplicationDescription("Times a video run with the MJPG compressor.");
    parser.addHelpOption();
    parser.addPositionalArgument("movie", "the source movie");
    const QCommandLineOption asciiOption("ascii", "ASCII art instead of the text mosaic");
    const QCommandLineOption noHeaderOption("no-header", "print the result row only");
    const QCommandLineOption oneThreadOption(
        "one-thread", "decode, draw and compress on one thread instead of pipelined");
    parser.addOption(asciiOption);
    parser.addOption(oneThreadOption);
    parser.addOption(noHeaderOption);
    parser.process(app.arguments());
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "quill_bench_video: give one movie\n");
        return 2;
    }
    const QString movie = parser.positionalArguments()[0];
    const bool ascii = parser.isSet(asciiOption);

    quill::Workspace ws;

    quill::LoadLanguage(ws, QStringLiteral("English"));
    if (const QString e = quill::InitFolders(ws, QCoreApplication::applicationDirPath());
        !e.isEmpty()) {
        std::fprintf(stderr, "quill_bench_video: %s\n", qPrintable(e));
        return 1;
    }
    ws.Updating = false;
    ws.ArtMode = quill::kVideoMode;
    ws.TextFileName = bundledText();
    ws.panel.VidRadio1 = ascii ? 0 : 1;
    ws.panel.VidRadio2 = ascii ? 1 : 0;
    quill::SeedRandom(1);
    quill::MediaReader source;
    if (const QString e = quill::OpenMovieSource(ws, source, movie); !e.isEmpty()) {
        std::fprintf(stderr, "quill_bench_video: %s\n", qPrintable(e));
        return 1;
    }
    quill::ListCodecs(ws);
    quill::SelectCodec(ws, 0); // MJPG
    QTemporaryDir out;

    QElapsedTimer timer;
    timer.start();
    const quill::RunOutcome outcome = quill::StartCinetyper(
        ws, source, out.filePath(QStringLiteral("bench.avi")),
        parser.isSet(oneThreadOption) ? quill::VideoThreads::One : quill::VideoThreads::Pipelined);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!outcome.ok()) {
        std::fprintf(stderr, "quill_bench_video: %s\n", qPrintable(outcome.error));
        return 1;
    }
    if (!parser.isSet(noHeaderOption)) {
        std::printf("%-40s %-7s %11s %7s %8s %8s %8s\n", "movie", "mode", "size", "frames", "run s",
                    "fps", "peak MB");
    }
    const QString size = QStringLiteral("%1x%2").arg(ws.video.FrameWidth).arg(ws.video.FrameHeight);
    std::printf("%-40s %-7s %11s %7d %8.2f %8.1f %8.0f\n", qPrintable(QFileInfo(movie).fileName()),
                ascii ? "ascii" : "mosaic", qPrintable(size), ws.video.OutFrameCount, seconds,
                seconds > 0 ? ws.video.OutFrameCount / seconds : 0.0,
                megabytes(quill::PeakProcessMemory()));
    std::fflush(stdout);
    return 0;
}
