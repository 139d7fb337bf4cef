// quillomat mosaic: the text mosaic, along rows or along a spiral.
#include "app/cli/CliSupport.h"
#include "app/cli/VectorOutput.h"
#include "engines/TextMosaic.h"
#include "raster/Rounding.h"
#include "workspace/OutputSize.h"

namespace quill::cli {
namespace {

const QCommandLineOption kStyle{"style", "", "STYLE"};
const QCommandLineOption kMatch{"match", "", "MODE"};
const QCommandLineOption kCircular{"circular"};

const QString kHelp = QStringLiteral(R"(Options of mosaic:
  --style STYLE           normal, emboss or blend
  --match MODE            luminance, dynamic or fixed: how character sizes follow the picture
  --circular              lay the characters along a spiral
  --font-size N           also sets the character size (FontSizeBar) and the row pitch
                          (LineDistBar) as moving the size slider does
)") + VectorOptionsHelp() +
                      QStringLiteral(R"(
Examples:
  quillomat mosaic photo.jpg -o mosaic.png
  quillomat mosaic photo.jpg -o mosaic.jpg --text poem.txt --font "Times New Roman" --font-size 12
  quillomat mosaic cat.png -o spiral.png --circular --set CircRadBar=30 --style blend
  quillomat mosaic logo.png -o out.bmp --quick "HELLO WORLD " --set SizeBar=4 --seed 7
  quillomat mosaic photo.jpg -o mosaic.png --svg mosaic.svg --emf mosaic.emf
)");

// The inputs and all outputs are reserved before the Workspace is made, so a bad output path fails
// before the picture is read.
int runMosaic(CommandContext& ctx) {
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
    // The callback runs before --set, so a --set of the style buttons, MatchBox, FontSizeBar or
    // CircBox has the last word.
    ConfigureWorkspace(ws, ctx, kMosaicMode, [&ctx](Workspace& w) {
        const QCommandLineParser& p = ctx.parser;
        if (p.isSet(kStyle))
            ApplyControl(w, RequireStyleButton(p.value(kStyle)), 1);
        if (p.isSet(kMatch))
            ApplyControl(w, &Panel::MatchBox,
                         RequireChoice<int>("--match", p.value(kMatch),
                                            {{"luminance", 0}, {"dynamic", 1}, {"fixed", 2}}));
        // As moving the font-size slider does: the row pitch follows.
        if (p.isSet(ctx.common.fontSize))
            ApplyControl(w, &Panel::FontSizeBar, w.WorkFont.size);
        if (p.isSet(kCircular))
            ApplyControl(w, &Panel::CircBox, 1);
    });
    // The memory check follows the opening of the picture. The result size comes from OutputSize
    // with SizeBar. For example, 6 million result pixels need 54 MB, or 78 MB with Blend.
    OpenSourcePicture(ws, picture);
    // The peak per pixel of the result: the result and the resampled picture, and for Blend its
    // scratch raster too (bench/run_memory_bench.sh measures them).
    RequireMemory(ws, output, OutputSize(ws, ws.panel.SizeBar), ws.panel.BlendBtn ? 13 : 9);
    const RunOutcome outcome = RunWithProgress(ws, ctx, StartTextMosaic);
    // FinishViewerRun writes the picture to the reserved path under the name given with -o, then
    // the vector outputs, and returns the exit status.
    return FinishViewerRun(ws, ctx, tx, outcome, output, path, vectors);
}

const bool registered =
    RegisterCommand({"mosaic", "mosaic PICTURE -o OUT",
                     "the text mosaic: coloured characters of a text laid over the picture", kHelp,
                     [](QCommandLineParser& p) {
                         p.addOptions({kStyle, kMatch, kCircular, EmfOption(), SvgOption()});
                     },
                     runMosaic});

} // namespace
} // namespace quill::cli
