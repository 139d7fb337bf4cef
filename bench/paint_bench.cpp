// Times the crazy automation on a picture at the defaults (FontSizeBar4 24, AmountBar 75) with
// each effect base, and the metafile and SVG export of a 3072 x 3072 character grid laid out as
// an ASCII result (16-point cells). Prints characters per second of the automation alone and the
// seconds per 100,000 glyphs of each export.
//
//   quill_bench_paint [PICTURE]
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "engines/CrazyArt.h"
#include "output/VectorExport.h"
#include "persist/LanguageFile.h"
#include "raster/Fonts.h"
#include "raster/ProgramFiles.h"
#include "raster/Random.h"
#include "workspace/DrawingViews.h"
#include "workspace/SourcePicture.h"

namespace {

// Indexed by the FilterBox value that benchCrazy sets, so the five names must stay in the same
// order as main's loop over filters 0 to 4.
const char* kFilters[] = {"No filter", "Posterize", "Dither", "Photocopy", "Sharpen"};

QString defaultPicture() {
    return quill::BundledDataPath(QCoreApplication::applicationDirPath()) + "/astronaut.png";
}

bool benchCrazy(const QString& picture, int filter) {
    quill::Workspace ws;
    quill::LoadLanguage(ws, QStringLiteral("English"));
    if (const QString e = quill::OpenPicture(ws, picture); !e.isEmpty()) {
        std::fprintf(stderr, "quill_bench_paint: %s\n", qPrintable(e));
        return false;
    }
    ws.ArtMode = quill::kCrazyMode;
    ws.panel.FilterBox = filter;
    quill::ResetCrazyView(ws);
    // A fixed seed before the timed steps, so every filter's run starts from the same random
    // sequence and the runs can be compared.
    quill::SeedRandom(1);
    ws.ProcessView.setImage(ws.SourceBmp.image().convertToFormat(QImage::Format_RGB32));
    // The effect base is timed on its own so that the chars/s figure covers RunCrazyAutomation
    // alone.
    QElapsedTimer filterTimer;
    filterTimer.start();
    QImage p = ws.ProcessView.image();
    quill::ApplyEffectBase(ws.panel, p);
    ws.ProcessView.setImage(p);
    const double filterSeconds = double(filterTimer.nsecsElapsed()) / 1e9;
    QElapsedTimer timer;
    timer.start();
    quill::RunCrazyAutomation(ws);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // The seconds > 0 test keeps a run too short to measure from dividing by zero; it then prints
    // 0 chars/s.
    std::printf("crazy %-10s %8d chars %9.3f s %11.0f chars/s  (filter %.3f s)\n", kFilters[filter],
                ws.PlacedCount, seconds, seconds > 0 ? ws.PlacedCount / seconds : 0.0,
                filterSeconds);
    return true;
}

bool benchExports() {
    quill::Workspace ws;
    quill::LoadLanguage(ws, QStringLiteral("English"));
    ws.ArtMode = quill::kASCIIMode;
    ws.ViewerImage = QImage(3072, 3072, QImage::Format_RGB32);
    quill::Raster cell;
    cell.font = ws.WorkFont;
    cell.font.size = 16;
    // Every cell is the size of an M in the 16-point font. The max(1, …) keeps both steps
    // positive, so the grid loops below always advance.
    const int cw = std::max(1, cell.textWidth(u"M")), ch = std::max(1, cell.textHeight());
    quill::SeedRandom(2);
    // Only whole cells fit. With cw 10 and ch 19, for example, there are 307 columns and 161 rows,
    // which makes 49,427 glyphs.
    for (int y = 0; y + ch <= 3072; y += ch)
        for (int x = 0; x + cw <= 3072; x += cw) {
            const char16_t c = char16_t(33 + quill::Random(93));
            ws.AppendPlacedGlyph(x, y, 0, quill::MakeTColor(quill::Random(256), 40, 90), 16,
                                 QString(QChar(c)));
        }
    QTemporaryDir tmp;
    QElapsedTimer timer;
    timer.start();
    QString e = quill::SaveAsMetaFile(ws, tmp.filePath("bench.emf"));
    const double emf = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    // SVG is tried only when the metafile export succeeded. Any error from either export stops the
    // benchmark.
    if (e.isEmpty())
        e = quill::SaveAsSVG(ws, tmp.filePath("bench.svg"));
    const double svg = double(timer.nsecsElapsed()) / 1e9;
    if (!e.isEmpty()) {
        std::fprintf(stderr, "quill_bench_paint: %s\n", qPrintable(e));
        return false;
    }
    // Scales both timings to 100,000 glyphs. With 49,427 glyphs, per is about 2.023.
    const double per = 100000.0 / ws.PlacedCount;
    std::printf("metafile 3072 x 3072 %8d glyphs %8.3f s  (%.3f s per 100,000)\n", ws.PlacedCount,
                emf, emf * per);
    std::printf("svg      3072 x 3072 %8d glyphs %8.3f s  (%.3f s per 100,000)\n", ws.PlacedCount,
                svg, svg * per);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless the caller has chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quill::InstallFontSubstitutions();
    const QStringList args = app.arguments().mid(1);
    // Only the first argument is used; any further ones are ignored.
    const QString picture = args.isEmpty() ? defaultPicture() : args.first();
    std::printf("picture: %s\n", qPrintable(QFileInfo(picture).absoluteFilePath()));
    // Stops at the first picture that fails to open, with exit code 1, before any export is timed.
    for (int filter = 0; filter < 5; ++filter)
        if (!benchCrazy(picture, filter))
            return 1;
    return benchExports() ? 0 : 1;
}
