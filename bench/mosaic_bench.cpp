// Times the text mosaic at 3072 x 3072 pixels (SizeBar 12 over a 512 x 512 picture) in each
// style and once along the spiral, with the default Luminance match and anti-aliased output.
// Prints, per run, the wall time of the whole run and of the engine alone, the characters placed,
// the characters placed per second of engine time and
// the peak resident memory of the process so far. The peak only grows within a process, so
// bench/run_bench.sh runs each style in a process of its own.
//
//   quill_bench_mosaic [PICTURE] [--style normal|emboss|blend|circular] [--no-header]
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "engines/TextMosaic.h"
#include "persist/LanguageFile.h"
#include "raster/Fonts.h"
#include "raster/Formatting.h"
#include "raster/HeadlessApplication.h"
#include "raster/ProgramFiles.h"
#include "raster/Random.h"
#include "workspace/SourcePicture.h"

namespace {

constexpr int kSizeBar = 12; // output = SizeBar / 2 x the picture: 3072 x 3072 from 512 x 512

struct Case {
    const char* name;
    quill::MosaicStyle style;
    bool circular;
};

const std::vector<Case> kCases = {
    {"normal", quill::MosaicStyle::Normal, false},
    {"emboss", quill::MosaicStyle::Emboss, false},
    {"blend", quill::MosaicStyle::Blend, false},
    {"circular", quill::MosaicStyle::Normal, true},
};

QString defaultPicture() {
    return quill::BundledDataPath(QCoreApplication::applicationDirPath()) + "/astronaut.png";
}

double megabytes(std::uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// Marks the engine's own stretch of a run: from its first status line ("Creating ...") to the
// run command's finishing status, so that loading, resampling and the scratch file are left out.
struct EngineClock : quill::Progress {
    QElapsedTimer timer;
    qint64 start = -1, end = -1;
    void setText(const QString& text) override {
        if (text.startsWith(QLatin1String("Creating")))
            start = timer.nsecsElapsed();
        else if (start >= 0 && end < 0)
            end = timer.nsecsElapsed();
    }
    double seconds() const { return start >= 0 && end >= start ? double(end - start) / 1e9 : 0; }
};

// One run in a fresh workspace; the picture is opened before the clock starts.
bool runCase(const Case& c, const QString& picture) {
    quill::Workspace ws;
    quill::LoadLanguage(ws, QStringLiteral("English"));
    if (const QString e = quill::InitFolders(ws, QCoreApplication::applicationDirPath());
        !e.isEmpty()) {
        std::fprintf(stderr, "quill_bench_mosaic: %s\n", qPrintable(e));
        return false;
    }
    if (const QString e = quill::OpenPicture(ws, picture); !e.isEmpty()) {
        std::fprintf(stderr, "quill_bench_mosaic: %s\n", qPrintable(e));
        return false;
    }
    ws.TextFileName =
        quill::BundledDataPath(QCoreApplication::applicationDirPath()) + "/sample.txt";
    ws.panel.SizeBar = kSizeBar;
    ws.panel.MatchBox = 0; // Luminance
    ws.panel.HQBox = 1;
    ws.panel.CircBox = c.circular ? 1 : 0;
    quill::SetStyle(ws.panel, c.style);
    ws.ArtMode = quill::kMosaicMode;
    ws.Updating = false;
    quill::SeedRandom(1);

    EngineClock clock;
    ws.setProgress(&clock);
    QElapsedTimer timer;
    timer.start();
    clock.timer.start();
    const quill::RunOutcome outcome = quill::StartTextMosaic(ws);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    ws.setProgress(nullptr);
    if (!outcome.ok()) {
        std::fprintf(
            stderr, "quill_bench_mosaic: %s: %s\n", c.name,
            qPrintable(outcome.error.isEmpty() ? QStringLiteral("did not start") : outcome.error));
        return false;
    }
    const double engine = clock.seconds();
    const double perSecond = engine > 0 ? ws.PlacedCount / engine : 0;
    std::printf("%-9s %6d x %-6d %9.2f %9.3f %9d %11.0f %9.0f\n", c.name, ws.ViewerImage.width(),
                ws.ViewerImage.height(), seconds, engine, ws.PlacedCount, perSecond,
                megabytes(quill::PeakProcessMemory()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    quill::HeadlessApplication app(argc, argv, QStringLiteral("quill_bench_mosaic"));
    const QStringList args = app.arguments();

    QCommandLineParser parser;
    parser.setApplicationDescription("Times the text mosaic in each style.");
    parser.addHelpOption();
    parser.addPositionalArgument("picture", "the source picture (default: the astronaut sample)",
                                 "[picture]");
    const QCommandLineOption styleOption(
        "style", "run one case only: normal, emboss, blend or circular", "STYLE");
    const QCommandLineOption noHeaderOption("no-header", "print the result rows only");
    parser.addOption(styleOption);
    parser.addOption(noHeaderOption);
    parser.process(args);

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        std::fprintf(stderr, "quill_bench_mosaic: one picture at most\n");
        return 2;
    }
    const QString picture = positional.isEmpty() ? defaultPicture() : positional[0];

    std::vector<Case> cases;
    for (const Case& c : kCases)
        if (!parser.isSet(styleOption) || parser.value(styleOption) == QLatin1String(c.name))
            cases.push_back(c);
    if (cases.empty()) {
        std::fprintf(stderr,
                     "quill_bench_mosaic: --style must be one of normal, emboss, blend, circular, "
                     "not '%s'\n",
                     qPrintable(parser.value(styleOption)));
        return 2;
    }

    if (!parser.isSet(noHeaderOption)) {
        std::printf("picture: %s\n", qPrintable(QFileInfo(picture).absoluteFilePath()));
        std::printf("%-9s %15s %9s %9s %9s %11s %9s\n", "style", "output", "run s", "engine s",
                    "glyphs", "glyphs/s", "peak MB");
    }
    for (const Case& c : cases)
        if (!runCase(c, picture))
            return 1;
    return 0;
}
