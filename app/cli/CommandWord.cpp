// quillomat word: whole lines of a text placed over the dark parts of the picture.
#include "app/cli/CliSupport.h"
#include "app/cli/VectorOutput.h"
#include "engines/WordArt.h"
#include "workspace/OutputSize.h"

namespace quill::cli {
namespace {

const char* kHelp = R"(Options of word:
  --font-size N           the base word size (FontSizeBar3); darker spots get up to 2.5 times it
  --emf FILE, --svg FILE  write the words as vector text (enhanced metafile, SVG)
  The text needs at least 65 lines (one word or phrase per line).
  Controls of the Word tab: SizeBar3 FontChangeBar2 ContrastBar2 ThresholdBar DensityBar
  LineDistBar2

Examples:
  quillomat word photo.jpg -o words.png --text words.txt
  quillomat word photo.jpg -o words.jpg --set LineDistBar2=64 --set FontChangeBar2=0 --seed 3
)";

int runWord(CommandContext& ctx) {
    RequirePositional(ctx, 1);
    const QString picture = ctx.positional[0];
    OutputTransaction tx;
    tx.addInput(picture);
    AddCommonInputs(tx, ctx);
    const QString output = RequirePictureOutput(ctx);
    const QString path = ReservePictureOutput(tx, ctx);
    const VectorTargets vectors = ReserveVectorOutputs(tx, ctx);
    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    ConfigureWorkspace(ws, ctx, kWordMode, [&ctx](Workspace& w) {
        if (ctx.parser.isSet(ctx.common.fontSize))
            ApplyControl(w, &Panel::FontSizeBar3, w.WorkFont.size);
    });
    OpenSourcePicture(ws, picture);
    // The peak per pixel of the result: the result and the mask of dark parts at its size
    // (bench/run_memory_bench.sh measures it).
    RequireMemory(ws, output, OutputSize(ws, ws.panel.SizeBar3), 10);
    const RunOutcome outcome = RunWithProgress(ws, ctx, StartWordArt);
    return FinishViewerRun(ws, ctx, tx, outcome, output, path, vectors);
}

const bool registered = RegisterCommand(
    {"word", "word PICTURE -o OUT",
     "word art: lines of the text placed over the dark parts, larger where darker", kHelp,
     [](QCommandLineParser& p) {
         p.addOptions({EmfOption(), SvgOption()});
     },
     runWord});

} // namespace
} // namespace quill::cli
