// Times the character modes as whole processes against two terminal-art tools on the same
// picture: the astronaut scaled to 3072 x 3072 and saved as JPEG, ASCII art at FontSizeBar2 16
// (text and HTML, with and without the picture, and coloured terminal text) against
// "jp2a --width=COLS --colors --html", and block art against
// "chafa --size=COLSxROWS --symbols=block". Each case runs three times; the best wall time is
// kept. Prints seconds, cells per second and the ratio to the other tool.
//
//   quill_bench_chars [PICTURE] [--runs N]
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "raster/ImageIO.h"
#include "raster/ProgramFiles.h"
#include "raster/Resample.h"

namespace {

// Side in pixels of the square the source picture is resampled to, so every tool decodes the same
// 3072 x 3072 JPEG.
constexpr int kSide = 3072;

// A seconds value of -1 marks a case that failed or never ran; row() prints "failed" for it and
// skips it as a ratio base.
struct Timing {
    double seconds = -1;
    QByteArray out;
};

// Best wall time of `runs` runs of one command; standard output goes to `stdoutFile` when given.
Timing timeCommand(const QString& program, const QStringList& args, int runs,
                   const QString& stdoutFile = {}) {
    Timing t;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        // With standard output sent to a file, reading it back from the process yields nothing, so
        // out then holds only standard error.
        if (!stdoutFile.isEmpty())
            p.setStandardOutputFile(stdoutFile);
        QElapsedTimer timer;
        timer.start();
        p.start(program, args);
        // Ten minutes per run at most; a timeout, crash or non-zero exit drops the whole case and
        // returns seconds -1, even after earlier good runs.
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            std::fprintf(stderr, "quill_bench_chars: %s failed: %s\n", qPrintable(program),
                         p.readAllStandardError().constData());
            return {};
        }
        // Wall time from spawn to exit, so process start-up, library loading and writing the
        // output all count.
        const double s = double(timer.nsecsElapsed()) / 1e9;
        if (t.seconds < 0 || s < t.seconds)
            t.seconds = s;
        // Overwritten on each run, so only the last run's text is kept.
        t.out = p.readAllStandardOutput() + p.readAllStandardError();
    }
    return t;
}

// Ratio is this case's time over the other tool's: 0.5 s against 2.0 s prints 0.25, so below 1
// means quillomat was faster.
void row(const char* name, const Timing& t, long cells, const Timing* other) {
    if (t.seconds < 0) {
        std::printf("%-34s %8s\n", name, "failed");
        return;
    }
    // Cells per second, e.g. a 200 x 100 grid (20000 cells) in 0.5 s gives 40000.
    std::printf("%-34s %8.3f %12.0f", name, t.seconds, cells / t.seconds);
    if (other && other->seconds > 0)
        std::printf(" %8.2f", t.seconds / other->seconds);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is already set, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("picture", "the source picture (default: the astronaut sample)");
    const QCommandLineOption runsOption("runs", "runs per case (default 7)", "N", "7");
    parser.addOption(runsOption);
    parser.process(app);
    // A non-numeric --runs parses as 0 and is raised to one run.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QString picture = parser.positionalArguments().value(0);
    if (picture.isEmpty())
        picture = quill::BundledDataPath(app.applicationDirPath()) + "/astronaut.png";

    // Holds the JPEG and every output file; it is removed when the program ends.
    QTemporaryDir dir;
    const quill::LoadedPicture loaded = quill::LoadPicture(picture);
    if (!loaded.error.isEmpty()) {
        std::fprintf(stderr, "quill_bench_chars: %s\n", qPrintable(loaded.error));
        return 1;
    }
    const QString jpeg = dir.filePath("source.jpg");
    // Stretched to the square whatever the picture's aspect ratio.
    const QImage big =
        quill::ResampleImage(loaded.image, kSide, kSide, quill::ResampleFilter::Lanczos3);
    if (const QString e = quill::SavePicture(big, jpeg, 90); !e.isEmpty()) {
        std::fprintf(stderr, "quill_bench_chars: %s\n", qPrintable(e));
        return 1;
    }
    // The quillomat beside this program, in the build tree and installed alike.
    const QString quill = app.applicationDirPath() + "/quillomat";
    // Empty when the tool is not on the search path; its case then prints "failed" and the
    // quillomat rows after it print no ratio.
    const QString jp2a = QStandardPaths::findExecutable("jp2a");
    const QString chafa = QStandardPaths::findExecutable("chafa");

    // The grid, so that the other tools get the same number of columns and rows.
    const Timing probe = timeCommand(quill, {"ascii", jpeg, "--txt", dir.filePath("p.txt")}, 1);
    // One untimed-for-scoring run whose report contains "COLS x ROWS characters"; without it the
    // other tools could not be sized, so the bench stops.
    const auto grid = QRegularExpression(QStringLiteral("(\\d+) x (\\d+) characters"))
                          .match(QString::fromUtf8(probe.out));
    if (!grid.hasMatch()) {
        std::fprintf(stderr, "quill_bench_chars: no grid size from quillomat\n");
        return 1;
    }
    const int cols = grid.captured(1).toInt(), rows = grid.captured(2).toInt();
    // The block grid is read the same way from a blocks run, giving chafa its --size.
    const Timing blockProbe =
        timeCommand(quill, {"blocks", jpeg, "--html", dir.filePath("p.htm")}, 1);
    const auto blockGrid = QRegularExpression(QStringLiteral("(\\d+) x (\\d+) characters"))
                               .match(QString::fromUtf8(blockProbe.out));
    const int bcols = blockGrid.captured(1).toInt(), brows = blockGrid.captured(2).toInt();

    std::printf("picture: %s scaled to %d x %d (JPEG); ASCII grid %d x %d, block grid %d x %d\n",
                qPrintable(QFileInfo(picture).absoluteFilePath()), kSide, kSide, cols, rows, bcols,
                brows);
    std::printf("%-34s %8s %12s %8s\n", "case", "wall s", "cells/s", "ratio");
    // Products in long, the per-case cell counts divided by time.
    const long cells = long(cols) * rows, bcells = long(bcols) * brows;

    Timing jp2aTime;
    // jp2a writes its HTML to standard output, captured in a file; only the width is given,
    // matching the ASCII grid's columns.
    if (!jp2a.isEmpty())
        jp2aTime =
            timeCommand(jp2a, {QStringLiteral("--width=%1").arg(cols), "--colors", "--html", jpeg},
                        runs, dir.filePath("jp2a.html"));
    row("jp2a --colors --html", jp2aTime, cells, nullptr);
    const QStringList textHtml = {"--txt", dir.filePath("a.txt"), "--html", dir.filePath("a.htm"),
                                  "-q"};
    // The same ASCII job with the picture written as well, to show what rendering it adds over
    // text and HTML alone.
    row("ascii: picture + text + HTML",
        timeCommand(quill, QStringList{"ascii", jpeg, "-o", dir.filePath("a.bmp")} + textHtml,
                    runs),
        cells, &jp2aTime);
    row("ascii: text + HTML", timeCommand(quill, QStringList{"ascii", jpeg} + textHtml, runs),
        cells, &jp2aTime);
    row("ascii: --ansi",
        timeCommand(quill, {"ascii", jpeg, "--ansi", "-q"}, runs, dir.filePath("a.ansi")), cells,
        &jp2aTime);

    Timing chafaTime;
    // Plain symbol output at the block grid's size, written to standard output and captured in a
    // file.
    if (!chafa.isEmpty())
        chafaTime = timeCommand(chafa,
                                {QStringLiteral("--size=%1x%2").arg(bcols).arg(brows),
                                 "--symbols=block", "--format=symbols", jpeg},
                                runs, dir.filePath("chafa.txt"));
    row("chafa --symbols=block", chafaTime, bcells, nullptr);
    // Block cases compare against chafa and use the block grid's cell count.
    row("blocks: picture + HTML",
        timeCommand(
            quill,
            {"blocks", jpeg, "-o", dir.filePath("b.bmp"), "--html", dir.filePath("b.htm"), "-q"},
            runs),
        bcells, &chafaTime);
    row("blocks: HTML",
        timeCommand(quill, {"blocks", jpeg, "--html", dir.filePath("b.htm"), "-q"}, runs), bcells,
        &chafaTime);
    row("blocks: --ansi",
        timeCommand(quill, {"blocks", jpeg, "--ansi", "-q"}, runs, dir.filePath("b.ansi")), bcells,
        &chafaTime);
    return 0;
}
