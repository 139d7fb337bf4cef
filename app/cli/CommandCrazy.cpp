// quillomat crazy: the crazy art automation on a fresh painting layer.
#include "app/cli/CliSupport.h"
#include "app/cli/VectorOutput.h"
#include "engines/CrazyArt.h"
#include "output/PictureExport.h"
#include "workspace/DrawingViews.h"
#include "workspace/SourcePicture.h"

namespace quill::cli {
namespace {

// Read through RunsOption with a fallback of 1, so a missing --runs means one run, and a value
// outside 1..1000 is refused there.
const QCommandLineOption kRuns{"runs", "", "N"};
// Read only inside the ConfigureWorkspace callback below. A --set of the same control afterwards
// overrides it.
const QCommandLineOption kFilter{"filter", "", "NAME"};
const QCommandLineOption kIntensity{"intensity", "", "N"};
const QCommandLineOption kDensity{"density", "", "N"};
const QCommandLineOption kColours{"colours", "", "SOURCE"};

// The full --help of the command is built here by joining the options text, the shared vector
// options text and the examples.
const QString kHelp = QStringLiteral(R"(Options of crazy:
  --runs N                repeat the automation N times on the same painting (default 1)
  --filter NAME           effect base of the colour source: none, posterize, dither,
                          photocopy or sharpen (FilterBox)
  --intensity N           strength of the effect base, 1..8 (IntensityBar)
  --density N             density of the painted grid in percent, 5..100 (AmountBar)
  --colours SOURCE        picture, random or select (the HSVBox colour; see HSVHue, HSVSat,
                          HSVVal)
  --font-size N           also sets the character size (FontSizeBar4, 12..128)
)") + VectorOptionsHelp() +
                      QStringLiteral(R"(
The picture written is the painting layer alone, on the background colour.
Other controls of the Crazy tab are set with --set, for example SizeVariationBar,
AngleVariationBar, FontAngleBar, LumLimitBar, SatLimitBar, InvertBox, CBShade, ShadeSizeBar.

Examples:
  quillomat crazy photo.jpg -o crazy.png
  quillomat crazy photo.jpg -o crazy.png --runs 3 --filter photocopy --set AngleVariationBar=100
  quillomat crazy logo.png -o out.png --colours random --svg out.svg --seed 1
)");

// All outputs are reserved in the transaction before the Workspace exists. This way a bad -o,
// --emf or --svg fails before any picture is read. The work then goes in order: configure, open
// the picture, check memory, set up the view, run, and write.
int runCrazy(CommandContext& ctx) {
    RequirePositional(ctx, 1);
    const QString picture = ctx.positional[0];
    const QString output = RequirePictureOutput(ctx);
    const QCommandLineParser& p = ctx.parser;
    OutputTransaction tx;
    tx.addInput(picture);
    AddCommonInputs(tx, ctx);
    const QString path = ReservePictureOutput(tx, ctx);
    const VectorTargets vectors = ReserveVectorOutputs(tx, ctx);
    const int runs = RunsOption(p, kRuns, 1);
    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    ConfigureWorkspace(ws, ctx, kCrazyMode, [&ctx, &p](Workspace& w) {
        // RequireChoice compares case-insensitively, so "--filter Photocopy" gives 3. An unknown
        // name is a usage error that lists all five names.
        if (p.isSet(kFilter))
            ApplyControl(w, &Panel::FilterBox,
                         RequireChoice<int>("--filter", p.value(kFilter),
                                            {{"none", 0},
                                             {"posterize", 1},
                                             {"dither", 2},
                                             {"photocopy", 3},
                                             {"sharpen", 4}}));
        if (p.isSet(kIntensity))
            SetRangedControl(w, p, kIntensity, &Panel::IntensityBar);
        if (p.isSet(kDensity))
            SetRangedControl(w, p, kDensity, &Panel::AmountBar);
        if (p.isSet(ctx.common.fontSize)) {
            // The size comes from the work font rather than from the option again. A size outside
            // FontSizeBar4's range is refused, not clamped. The option name in the message says
            // which control refused it.
            SetRangedControl(w, QStringLiteral("--font-size (for crazy)"), w.WorkFont.size,
                             &Panel::FontSizeBar4);
        }
        if (p.isSet(kColours)) {
            // Each name maps to a member pointer. For example, "random" picks RB2, and that radio
            // control is then set to 1.
            const auto radio = RequireChoice<int Panel::*>(
                "--colours", p.value(kColours),
                {{"select", &Panel::RB1}, {"random", &Panel::RB2}, {"picture", &Panel::RB3}});
            ApplyControl(w, radio, 1);
        }
    });
    // The painting takes random characters, not the text's; a text that was given must still be
    // one, as in the other modes.
    if (p.isSet(ctx.common.text) || p.isSet(ctx.common.quick))
        RequireUsableText(ws);
    // The source picture is opened only after configuration. Its size is the size of the result
    // used in the memory check below. For example, a 4000 x 3000 picture is 12 million pixels,
    // which needs 108 MB at 9 bytes per pixel or 192 MB at 16.
    OpenSourcePicture(ws, picture);
    // The peak per pixel of the picture: the picture and the painting, and a colour source of
    // its own when a filter or a correction changes it (bench/run_memory_bench.sh measures it).
    RequireMemory(ws, output, ws.SourceBmp.image().size(),
                  ws.panel.FilterBox > 0 || HasCorrection(ws) ? 16 : 9);
    // The view is set up once, outside the loop. Every run then paints on the same layer, and
    // later runs add to the earlier ones.
    SetUpCrazyViewForAutomation(ws);
    RunOutcome outcome;
    // Each run gets its own progress bar. `outcome` keeps only the last run's result. If Ctrl+C
    // comes in run 2, the painting of run 1 plus the part of run 2 is written, and the exit is
    // reported as cancelled.
    for (int run = 0; run < runs; ++run) {
        outcome = RunWithProgress(ws, ctx, StartCrazyArt);
        if (outcome.cancelled)
            break;
    }
    // From here on, Ctrl+C ends the program with its temporary files removed, instead of asking
    // the run to stop.
    StopIfNothingDrawn(ws, outcome);
    const QImage painting = ModePicture(ws);
    WriteResultPicture(tx, painting, path, output);
    // PlacedCount is read after all the runs, so the report counts the characters placed over all
    // of them.
    QStringList report{QStringLiteral("wrote %1 (%2 x %3 pixels, %4 characters)")
                           .arg(output)
                           .arg(painting.width())
                           .arg(painting.height())
                           .arg(ws.PlacedCount)};
    QStringList written{output};
    WriteVectorOutputs(ws, tx, vectors, report, written);
    return FinishRun(ctx, tx, outcome, written, report);
}

const bool registered = RegisterCommand(
    {"crazy", "crazy PICTURE -o OUT",
     "crazy art: random characters painted over the picture in its colours", kHelp,
     [](QCommandLineParser& p) {
         // The command's own options are added to the parser here, next to the common ones, so
         // that the parser knows them.
         p.addOptions({kRuns, kFilter, kIntensity, kDensity, kColours, EmfOption(), SvgOption()});
     },
     runCrazy});

} // namespace
} // namespace quill::cli
