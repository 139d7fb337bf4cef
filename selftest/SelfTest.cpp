/*
 * Runs one art mode many times over random control settings. kModes ties each SelfTestMode to its
 * command-line name, file stem, art mode and run command, and is indexed by the enum's value. run
 * claims the workspace once, then for each run asks randomSettings to set the controls and return
 * dump lines, saves the growing dump, runs the mode command and saves the picture under a numbered
 * name. A failed run goes into the report while the test continues; a dump that cannot be written
 * stops the test. SelfTestRun wraps the whole test as one run command.
 */
#include "selftest/SelfTest.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include "modes/ArtModes.h"
#include "modes/ModeFigures.h"
#include "output/PictureExport.h"
#include "raster/Fonts.h"
#include "raster/ImageIO.h"
#include "raster/Random.h"
#include "raster/Rounding.h"
#include "raster/SaveFile.h"
#include "workspace/ApplyControl.h"
#include "workspace/DrawingViews.h"
#include "workspace/Messages.h"

namespace quill {

namespace {

using Member = int Panel::*;

struct ModeNames {
    SelfTestMode mode;
    const char* cliName;
    const char* fileStem; // "Mosaic" of "Mosaicdump.txt" and "MosaicResult_01.jpg"
    int artMode;
    ModeRun run;
};

// The rows must stay in SelfTestMode's order, because NamesOf indexes this array by int(mode).
constexpr ModeNames kModes[] = {
    {SelfTestMode::Mosaic, "mosaic", "Mosaic", kMosaicMode, ModeRun::TextMosaic},
    {SelfTestMode::Ascii, "ascii", "ASCII", kASCIIMode, ModeRun::ASCIIArt},
    {SelfTestMode::Word, "word", "Word", kWordMode, ModeRun::WordArt},
    {SelfTestMode::Crazy, "crazy", "Crazy", kCrazyMode, ModeRun::CrazyArt},
    {SelfTestMode::Draw, "draw", "Draw", kDrawMode, ModeRun::FindDrawLines},
};

const ModeNames& NamesOf(SelfTestMode mode) { return kModes[int(mode)]; }

// The positions of some controls, space-separated, as a dump line shows them.
QString Positions(const Panel& panel, std::initializer_list<Member> members) {
    // The values are read after the controls have been applied, so the dump shows what the panel
    // kept. For example, three boxes at 1, 0 and 1 give "1 0 1".
    QStringList values;
    for (Member m : members)
        values << QString::number(panel.*m);
    return values.join(QLatin1Char(' '));
}

const QString kQuickText =
    QStringLiteral("Random text, nothing persoonlijk, maar je weet maar nooit. Toch?");

} // namespace

// A linear search; an art mode with no row gives nullopt.
std::optional<SelfTestMode> SelfTestModeOf(int artMode) {
    for (const ModeNames& m : kModes)
        if (m.artMode == artMode)
            return m.mode;
    return std::nullopt;
}

std::optional<SelfTestMode> SelfTestModeNamed(const QString& name) {
    for (const ModeNames& m : kModes)
        if (name == QLatin1String(m.cliName))
            return m.mode;
    return std::nullopt;
}

int ArtModeOf(SelfTestMode mode) { return NamesOf(mode).artMode; }

QString SelfTestDumpName(SelfTestMode mode) {
    return QLatin1String(NamesOf(mode).fileStem) + QStringLiteral("dump.txt");
}

QString SelfTestResultName(SelfTestMode mode, int index) {
    // "%2.2d" pads to at least two digits: 7 gives "MosaicResult_07.jpg" and 100 gives
    // "MosaicResult_100.jpg".
    return QString::asprintf("%sResult_%2.2d.jpg", NamesOf(mode).fileStem, index);
}

// `error` must not be null, because it is written in both outcomes: cleared on success, set on
// failure. A candidate counts only when mkpath succeeds and the folder is writable. A working
// folder "/a/b" tries "/a/Temp" first.
QString SelfTestFolder(const QString& workingDir, const QString& fallback, QString* error) {
    // "../Temp" from the working folder, as the test has always written; where that cannot be
    // made (a folder of the system, a read-only medium), the private temporary folder.
    const QStringList candidates = {QDir(workingDir).absoluteFilePath(QStringLiteral("../Temp")),
                                    fallback + QStringLiteral("/Temp")};
    for (const QString& candidate : candidates) {
        const QString folder = QDir::cleanPath(candidate);
        if (QDir().mkpath(folder) && QFileInfo(folder).isWritable()) {
            error->clear();
            return folder;
        }
    }
    *error = QStringLiteral("neither %1 nor %2 can be made").arg(candidates[0], candidates[1]);
    return {};
}

QString DefaultSelfTestFolder(QString* error) {
    // writableLocation returns an empty string when the location cannot be determined, and the
    // general temporary path is used then.
    QString fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (fallback.isEmpty())
        fallback = QDir::tempPath();
    return SelfTestFolder(QDir::currentPath(), fallback + QStringLiteral("/QuillomatPro4"), error);
}

SelfTest::SelfTest(Workspace& ws, SelfTestMode mode, QString folder)
    : ws_(ws), mode_(mode), folder_(std::move(folder)) {}

// Returns one line, "brightness contrast saturation face", with the values read back after
// applying. The face changes only when the font list is not empty, and Random draws it from at
// most the first 18 faces.
QStringList SelfTest::commonSettings() {
    const QStringList& faces = FontList();
    if (!faces.isEmpty())
        ws_.WorkFont.face = faces.at(Random(std::min<int>(18, int(faces.size()))));
    ApplyControlInRun(ws_, &Panel::BrightnessBar, Random(128) - Random(64));
    ApplyControlInRun(ws_, &Panel::ContrastBar, Random(10) - Random(80));
    ApplyControlInRun(ws_, &Panel::SaturationBar, Random(100) - Random(100));
    const Panel& p = ws_.panel;
    return {QStringLiteral("%1 %2 %3 %4")
                .arg(p.BrightnessBar)
                .arg(p.ContrastBar)
                .arg(p.SaturationBar)
                .arg(ws_.WorkFont.face)};
}

// A run whose result would pass 250 MB is made smaller first; the dump shows the reduced size.
void SelfTest::sizeGuard(Member sizeBar) {
    // The size bar is scaled by the square of 250/mb. An estimate of 500 MB with the bar at 10
    // gives 250/500*250/500*10 = 2.5 before Round.
    const float mb = EstimatedSizeMB(ws_.ArtMode, ws_.panel, ws_.SourceBmp.image().size());
    if (mb > 250)
        ApplyControlInRun(ws_, sizeBar, int(Round(250.0 / mb * 250.0 / mb * (ws_.panel.*sizeBar))));
}

// Draws 25 segments to random points from (100,100) on the draw-lines layer, with a black pen as
// thick as PenThickBar. It then restores the previously current layer, so the view's current layer
// is unchanged afterwards.
void SelfTest::drawRandomPolyline() {
    LayeredPicture& view = ws_.DrawImgEn;
    const int previous = view.current();
    view.setCurrent(kDrawLinesLayer);
    view.currentLayer().pen.width = ws_.panel.PenThickBar;
    view.currentLayer().pen.color = kBlack;
    view.moveTo({100, 100});
    const int w = view.width(), h = view.height();
    for (int i = 0; i < 25; ++i) {
        const int y = Random(h);
        const int x = Random(w);
        view.lineTo({x, y});
    }
    view.setCurrent(previous);
}

QStringList SelfTest::randomSettings(int index) {
    const Panel& p = ws_.panel;
    // Every value goes through ApplyControlInRun. coin sets a box to 1 when Random(2) returns 1,
    // and to 0 otherwise.
    auto set = [this](Member m, int value) { ApplyControlInRun(ws_, m, value); };
    auto coin = [&set](Member m) { set(m, Random(2) == 1 ? 1 : 0); };
    QStringList lines;
    switch (mode_) {
    case SelfTestMode::Mosaic: {
        set(&Panel::SizeBar, Random(12) + 1);
        set(&Panel::LineDistBar, Random(127) + 1);
        set(&Panel::FontSizeBar, Random(248) + 8);
        set(&Panel::ChaoticBar, Random(25));
        set(&Panel::DynamicBar, Random(10));
        set(&Panel::FontChangeBar, Random(10));
        for (Member box :
             {&Panel::DynWordBox, &Panel::RandCharBox, &Panel::QuickBox, &Panel::CircBox})
            coin(box);
        set(&Panel::CircRadBar, Random(50) + 4);
        set(&Panel::CircKernBar, Random(100) - Random(50));
        coin(&Panel::CircRotBox);
        const Member styles[] = {&Panel::NormalBtn, &Panel::EmbossBtn, &Panel::BlendBtn};
        set(styles[Random(3)], 1);
        // The quick text and the other controls are applied before sizeGuard, since the size
        // estimate reads the whole panel.
        ApplyTextInRun(ws_, &Panel::QuickEdit, kQuickText);
        const QStringList common = commonSettings();
        sizeGuard(&Panel::SizeBar);
        // The mosaic dump is four lines: the heading, the common line, the boxes and buttons, then
        // the bars.
        lines << QStringLiteral("text mosaiek index = %1").arg(index) << common
              << Positions(p, {&Panel::DynWordBox, &Panel::RandCharBox, &Panel::QuickBox,
                               &Panel::CircBox, &Panel::CircRotBox, &Panel::NormalBtn,
                               &Panel::EmbossBtn, &Panel::BlendBtn})
              << Positions(p, {&Panel::SizeBar, &Panel::LineDistBar, &Panel::FontSizeBar,
                               &Panel::ChaoticBar, &Panel::DynamicBar, &Panel::FontChangeBar,
                               &Panel::CircRadBar, &Panel::CircKernBar});
        break;
    }
    case SelfTestMode::Ascii: {
        set(&Panel::SizeBar2, Random(12) + 1);
        set(&Panel::FontSizeBar2, Random(248) + 8);
        set(&Panel::CoverBar, Random(50));
        set(&Panel::VarianceBar, Random(50));
        set(&Panel::FontChangeBar, Random(100));
        set(&Panel::CutOffBar, Random(100));
        for (Member box : {&Panel::TypeWriterBox, &Panel::BlokBox, &Panel::BWHTMLBox})
            coin(box);
        const QStringList common = commonSettings();
        sizeGuard(&Panel::SizeBar2);
        lines << QStringLiteral("ascii art index = %1").arg(index) << common
              << Positions(p, {&Panel::TypeWriterBox, &Panel::BlokBox, &Panel::BWHTMLBox})
              << Positions(p, {&Panel::SizeBar2, &Panel::FontSizeBar2, &Panel::CoverBar,
                               &Panel::VarianceBar, &Panel::CutOffBar});
        break;
    }
    case SelfTestMode::Word: {
        set(&Panel::SizeBar3, Random(12) + 1);
        set(&Panel::LineDistBar2, Random(127) + 1);
        set(&Panel::FontSizeBar3, Random(248) + 8);
        set(&Panel::FontChangeBar2, Random(10));
        set(&Panel::DensityBar, Random(90) + 10);
        set(&Panel::ThresholdBar, Random(215) + 20);
        set(&Panel::ContrastBar2, Random(100) - Random(100));
        const QStringList common = commonSettings();
        sizeGuard(&Panel::SizeBar3);
        // The word art's runner has always logged under the ASCII art's heading.
        lines << QStringLiteral("ascii art index = %1").arg(index) << common
              << Positions(p, {&Panel::SizeBar3, &Panel::LineDistBar2, &Panel::FontSizeBar3,
                               &Panel::FontChangeBar2, &Panel::DensityBar, &Panel::ThresholdBar,
                               &Panel::ContrastBar2});
        break;
    }
    case SelfTestMode::Crazy: {
        // ClearCrazyText runs before any control is set for this run.
        ClearCrazyText(ws_);
        set(&Panel::FontSizeBar4, Random(248) + 8);
        set(&Panel::SizeVariationBar, Random(99) + 1);
        set(&Panel::SensitivityBar, Random(99) + 1);
        set(&Panel::FontAngleBar, Random(180) - Random(180));
        set(&Panel::AngleVariationBar, Random(100));
        set(&Panel::FontChangeBar3, Random(10));
        set(&Panel::AmountBar, Random(95) + 5);
        set(&Panel::LumLimitBar, Random(100));
        set(&Panel::SatLimitBar, Random(100));
        set(&Panel::IntensityBar, Random(7) + 1);
        set(&Panel::FilterBox, Random(4)); // never the last filter
        coin(&Panel::InvertBox);
        const Member sources[] = {&Panel::RB1, &Panel::RB2, &Panel::RB3};
        set(sources[Random(3)], 1);
        // hsvHue is -1 for grey, which max turns into 0. Saturation and value run 0..255, and
        // *100/256 maps them to 0..99, so 255 gives 99.
        const int r = Random(255), g = Random(255), b = Random(255);
        const QColor colour(r, g, b);
        set(&Panel::HSVHue, std::max(0, colour.hsvHue()));
        set(&Panel::HSVSat, colour.hsvSaturation() * 100 / 256);
        set(&Panel::HSVVal, colour.value() * 100 / 256);
        // The common line is dropped here, so the crazy dump holds only the heading and two
        // position lines, without brightness, contrast, saturation or font.
        commonSettings();
        lines << QStringLiteral("crazy art index = %1").arg(index)
              << Positions(p, {&Panel::FontSizeBar4, &Panel::SizeVariationBar,
                               &Panel::SensitivityBar, &Panel::FontAngleBar,
                               &Panel::AngleVariationBar, &Panel::FontChangeBar3})
              << Positions(p, {&Panel::AmountBar, &Panel::LumLimitBar, &Panel::SatLimitBar,
                               &Panel::IntensityBar, &Panel::FilterBox, &Panel::RB1, &Panel::RB2,
                               &Panel::RB3, &Panel::InvertBox});
        break;
    }
    case SelfTestMode::Draw: {
        // Each run draws on fresh layers, as after the Draw tab's Clear.
        UpdateDrawLayers(ws_);
        set(&Panel::FontSizeBar5, Random(48) + 8);
        set(&Panel::PenThickBar, Random(63) + 2);
        set(&Panel::CutOffBar2, Random(25));
        commonSettings();
        lines << QStringLiteral("draw art index = %1").arg(index)
              << Positions(p, {&Panel::FontSizeBar5, &Panel::PenThickBar, &Panel::CutOffBar2});
        drawRandomPolyline();
        QString signs;
        // When n is below 4, signs stays empty and SignEdit is cleared. n = 10 gives 7 characters,
        // each coded 32 plus Random(63).
        if (const int n = Random(25); n >= 4)
            for (int i = 0; i < n - 3; ++i)
                signs += QChar(Random(63) + 32);
        ApplyTextInRun(ws_, &Panel::SignEdit, signs);
        break;
    }
    }
    return lines;
}

QString SelfTest::save(const QString& name) {
    // Rewrites the whole dump each time; a non-empty return is the error.
    return SaveLinesAtomically(folder_ + QLatin1Char('/') + name, dump_);
}

SelfTestReport SelfTest::run(int runs) {
    SelfTestReport report;
    // One claim for all the runs: each run then finds the workspace claimed for it.
    const RunClaim claim(ws_);
    // When the claim is refused, no setting or view is touched.
    if (!claim.granted()) {
        report.error = ws_.LangText(kMsgRunStoppedUnknown);
        return report;
    }
    const ModeNames& names = NamesOf(mode_);
    // ArtMode is set before the settings, because sizeGuard's estimate reads ws_.ArtMode.
    ws_.ArtMode = names.artMode;
    // The views are reset only when they have too few layers to hold the painting or draw-lines
    // layer the runs use.
    if (mode_ == SelfTestMode::Crazy && ws_.CrazyImgEn.layerCount() <= kPaintingLayer)
        ResetCrazyView(ws_);
    if (mode_ == SelfTestMode::Draw && ws_.DrawImgEn.layerCount() <= kDrawLinesLayer)
        ResetDrawView(ws_);
    // Seeded from the clock, so each test draws new settings; the dump is the only record of them.
    SeedRandom(std::uint64_t(QDateTime::currentMSecsSinceEpoch()));
    for (int i = 1; i <= runs; ++i) {
        // KeepRunning is checked before each run, so a cancel between runs keeps the count of runs
        // already made.
        if (!ws_.KeepRunning) {
            report.cancelled = true;
            break;
        }
        QElapsedTimer timer;
        timer.start();
        const QStringList lines = randomSettings(i);
        dump_ << lines;
        // The dump is saved before the mode runs, so the settings of a run that never finishes are
        // already on disk. A save that fails stops the test.
        if (QString error = save(SelfTestDumpName(mode_)); !error.isEmpty()) {
            report.error = error;
            break;
        }
        // The crazy art paints again over its own canvas a few times when it filters.
        const int repeats =
            mode_ == SelfTestMode::Crazy && ws_.panel.FilterBox != 0 ? Random(5) + 5 : 1;
        RunOutcome outcome;
        // The repeats stop at the first error or cancellation. RunPreclaimed is set before every
        // call of a repeat.
        for (int k = 0; k < repeats && outcome.error.isEmpty() && !outcome.cancelled; ++k) {
            ws_.RunPreclaimed = true;
            outcome = RunModeCommand(ws_, names.run);
        }
        // Cleared once the repeats end, so the flag does not outlive this run.
        ws_.RunPreclaimed = false;
        // Counted whether the run succeeded or failed.
        ++report.runs;
        // A cancelled run saves no picture and writes no time line.
        if (outcome.cancelled) {
            report.cancelled = true;
            break;
        }
        QString error = outcome.error;
        if (error.isEmpty()) {
            const QImage result = ModePicture(ws_);
            // A null picture is reported as an unknown stop rather than saved.
            error = result.isNull() ? ws_.LangText(kMsgRunStoppedUnknown)
                                    : SavePicture(result, folder_ + QLatin1Char('/') +
                                                              SelfTestResultName(mode_, i));
        }
        // lines.mid(1) drops the "... index = N" heading; the remaining settings are joined with "
        // | ".
        if (!error.isEmpty())
            report.failures << ws_.LangText(kMsgSelfTestRunFailed)
                                   .arg(i)
                                   .arg(lines.mid(1).join(QStringLiteral(" | ")), error);
        // %4.1f gives one decimal in at least four places: 12345 ms gives "12.3" and 1234 ms gives
        // " 1.2".
        dump_ << QString::asprintf("processing time: %4.1f sec", double(timer.elapsed()) / 1000);
    }
    // The last run's time too, which waiting for a next run's settings would leave out.
    if (QString error = save(SelfTestDumpName(mode_)); !error.isEmpty() && report.error.isEmpty())
        report.error = error;
    return report;
}

std::function<RunOutcome(Workspace&)> SelfTestRun(SelfTestMode mode, QString folder, int runs,
                                                  std::shared_ptr<SelfTestReport> report) {
    // The lambda holds the report by shared pointer, so the caller can read it after the run
    // thread finishes. started is always set, even when the claim was refused.
    return [mode, folder = std::move(folder), runs, report = std::move(report)](Workspace& ws) {
        SelfTest test(ws, mode, folder);
        *report = test.run(runs);
        RunOutcome outcome;
        outcome.started = true;
        outcome.cancelled = report->cancelled;
        outcome.error = report->error;
        return outcome;
    };
}

} // namespace quill
