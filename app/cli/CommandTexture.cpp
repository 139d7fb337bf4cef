// quillomat texture: a texture laid under a finished result.
#include "app/cli/CliSupport.h"
#include "output/PictureExport.h"
#include "raster/ImageIO.h"
#include "workspace/TextureOverlay.h"

namespace quill::cli {
namespace {

// The peak of a texture run per pixel of the result: the result as read and the textured
// picture (bench/run_memory_bench.sh measures it).
constexpr int kTextureBytesPerPixel = 9;

// --bw takes no value: when set, it turns on BlackWhiteBox.
const QCommandLineOption kTexture{"texture", "", "FILE"};
const QCommandLineOption kScale{"scale", "", "N"};
const QCommandLineOption kOpacity{"opacity", "", "N"};
const QCommandLineOption kGrey{"bw"};

const char* kHelp = R"(Options of texture:
  --texture FILE          the texture picture (required); the bundled ones are data/t_*.jpg
  --scale N               tile size in tenths of the texture's size, 5..30 (TextureSizeBar,
                          default 10)
  --opacity N             how much of the result covers the texture, 0..255 (TextureTransBar,
                          default 166: about 65 % result); 0 shows only the texture
  --bw                    turn the texture grey first (BlackWhiteBox)

Examples:
  quillomat texture mosaic.png --texture data/t_brick.jpg -o textured.png
  quillomat texture crazy.png --texture data/t_grass.jpg --scale 5 --opacity 200 -o out.jpg
)";

// Reserves the output against both input pictures and sets the texture controls on the mosaic
// mode's panel. It then loads the finished result, checks memory and loads the texture. Finally
// the result stands in for a run's result, is textured and is written.
int runTexture(CommandContext& ctx) {
    RequirePositional(ctx, 1);
    const QString resultPath = ctx.positional[0];
    const QString output = RequirePictureOutput(ctx);
    const QCommandLineParser& p = ctx.parser;
    if (!p.isSet(kTexture))
        throw UsageError(QStringLiteral("the texture is missing: add --texture FILE"));
    OutputTransaction tx;
    // Both pictures are registered as inputs before the output is reserved, so an -o that names
    // either of them is refused.
    tx.addInput(resultPath);
    tx.addInput(p.value(kTexture));
    AddCommonInputs(tx, ctx);
    const QString path = ReservePictureOutput(tx, ctx);
    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    ConfigureWorkspace(ws, ctx, kMosaicMode, [&p](Workspace& w) {
        // Each control changes only when its option is given.
        if (p.isSet(kScale))
            SetRangedControl(w, p, kScale, &Panel::TextureSizeBar);
        if (p.isSet(kOpacity))
            SetRangedControl(w, p, kOpacity, &Panel::TextureTransBar);
        if (p.isSet(kGrey))
            ApplyControl(w, &Panel::BlackWhiteBox, 1);
    });
    LoadedPicture result = LoadPicture(resultPath, &ws.KeepRunning);
    // A cancel during loading is checked before the load error, so it ends as a cancel rather than
    // a failure.
    StopIfCancelled();
    if (!result.error.isEmpty())
        throw Failure(result.error);
    // Checked before the texture is loaded, at 9 bytes a pixel: for example, a 2000 x 1500 result
    // counts as 27,000,000 bytes.
    RequireMemory(ws, output, result.image.size(), kTextureBytesPerPixel);
    if (const QString e = LoadTexture(ws, p.value(kTexture)); !e.isEmpty())
        throw Failure(e);
    StopIfCancelled();
    // The result takes the place of a mode's untextured result, as after a run: opaque, made so
    // in place, and shared by the viewer, the scratch copy and the target rather than copied.
    QImage& picture = result.image;
    // Each pixel is read as a 32-bit Color32 and its top byte, the alpha of ARGB32, is set to
    // 0xFF.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<Color32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    // Moved, so the picture is not duplicated; result.image is not used after this.
    ws.ViewerImage = std::move(picture);
    // Kept as the scratch result before ApplyTexture runs; a failure to keep it ends the command.
    if (const QString e = ws.scratch().keep(ScratchKind::Result, ws.ViewerImage); !e.isEmpty())
        throw Failure(e);
    if (const QString e = ApplyTexture(ws, &ws.KeepRunning); !e.isEmpty())
        throw Failure(e);
    BeginWriting();
    WriteResultPicture(tx, ws.ViewerImage, path, output);
    // No engine ran, so a default RunOutcome is passed; the message gives the textured picture's
    // size.
    return FinishRun(ctx, tx, RunOutcome{}, {output},
                     {QStringLiteral("wrote %1 (%2 x %3 pixels)")
                          .arg(output)
                          .arg(ws.ViewerImage.width())
                          .arg(ws.ViewerImage.height())});
}

const bool registered =
    RegisterCommand({"texture", "texture RESULT --texture FILE -o OUT",
                     "a texture laid under a finished result picture", QString::fromUtf8(kHelp),
                     [](QCommandLineParser& p) {
                         p.addOptions({kTexture, kScale, kOpacity, kGrey});
                     },
                     runTexture});

} // namespace
} // namespace quill::cli
