// quillomat ascii and quillomat blocks: the picture as printable characters or as shade and
// half-block characters, as a picture, text, HTML or coloured terminal text.
#include "app/cli/CharacterOutput.h"
#include "app/cli/VectorOutput.h"
#include "engines/AsciiArt.h"
#include "output/TextExport.h"
#include "workspace/OutputSize.h"
#include "workspace/SourcePicture.h"

namespace quill::cli {
namespace {

const char* kAsciiHelp = R"(Options of ascii:
  --txt FILE              write the character rows as a text file ('-': standard output)
  --html FILE             write the rows as an HTML page, each character in its colour
  --ansi                  print the rows to the terminal in 24-bit colour
  --emf FILE, --svg FILE  write the characters as vector text (enhanced metafile, SVG)
  --font-size N           the character size (FontSizeBar2)
  -o is optional here; at least one of -o, --txt, --html and --ansi is needed.
  Controls of the ASCII tab: SizeBar2 CoverBar VarianceBar CutOffBar TypeWriterBox BWHTMLBox
  NoteBox HTMLBox (the last two also write TextPadResult.txt / HTMLResult.htm to the pictures
  folder)

Examples:
  quillomat ascii photo.jpg -o ascii.png --txt ascii.txt --html ascii.htm
  quillomat ascii photo.jpg --ansi --set SizeBar2=1 --font-size 12
  quillomat ascii logo.png --txt logo.txt --set CutOffBar=0 --set VarianceBar=0
)";

const char* kBlocksHelp = R"(Options of blocks:
  --html FILE             write the rows as an HTML page of block characters
  --ansi                  print the rows to the terminal in 24-bit colour
  --font-size N           sets the number of cells (FontSizeBar2); cells are 8 x 16 pixels
  -o is optional here; at least one of -o, --html and --ansi is needed.

Examples:
  quillomat blocks photo.jpg -o blocks.png --html blocks.htm
  quillomat blocks photo.jpg --ansi --font-size 24
)";

int runCharacters(CommandContext& ctx, bool blocks) {
    RequirePositional(ctx, 1);
    const QString picture = ctx.positional[0];
    OutputTransaction tx;
    tx.addInput(picture);
    AddCommonInputs(tx, ctx);
    CharacterTargets targets = RequireCharacterTargets(tx, ctx, !blocks, !blocks);
    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    ConfigureWorkspace(ws, ctx, kASCIIMode, [&ctx, blocks](Workspace& w) {
        if (ctx.parser.isSet(ctx.common.fontSize))
            ApplyControl(w, &Panel::FontSizeBar2, w.WorkFont.size);
        ApplyControl(w, &Panel::BlokBox, blocks ? 1 : 0);
    });
    ApplyControl(ws, &Panel::BlokBox, blocks ? 1 : 0); // the command decides, whatever --set says
    ReserveFixedResultFiles(tx, ws, targets);
    // Only the reduced picture is needed: it is decoded while it is reduced.
    if (const QString e = OpenPictureForCells(ws, picture); !e.isEmpty())
        throw Failure(e);
    StopIfCancelled();
    CellGrid cells;
    CharacterOutputs outputs;
    // The vector files take the picture's size: they need the raster too.
    outputs.drawRaster =
        targets.wantsPicture() ||
        (!blocks && (ctx.parser.isSet(EmfOption()) || ctx.parser.isSet(SvgOption())));
    outputs.cells = targets.ansi ? &cells : nullptr;
    // The peak per pixel of the picture made: the picture alone, as the source is decoded while
    // it is reduced (bench/run_memory_bench.sh measures it).
    if (outputs.drawRaster)
        RequireMemory(ws, targets.picture.isEmpty() ? picture : targets.picture,
                      OutputSize(ws, ws.panel.SizeBar2), 6);
    const RunOutcome outcome =
        RunWithProgress(ws, ctx, [&outputs](Workspace& w) { return StartASCIIArt(w, outputs); });
    return FinishCharacterRun(ws, ctx, tx, outcome, targets, cells);
}

const bool registeredAscii = RegisterCommand(
    {"ascii", "ascii PICTURE [-o OUT] [--txt FILE] [--html FILE] [--ansi]",
     "ASCII art: the picture as printable characters chosen by their ink", kAsciiHelp,
     [](QCommandLineParser& p) {
         p.addOptions({TxtOption(), HtmlOption(), AnsiOption(), EmfOption(), SvgOption()});
     },
     [](CommandContext& ctx) { return runCharacters(ctx, false); }});

const bool registeredBlocks = RegisterCommand(
    {"blocks", "blocks PICTURE [-o OUT] [--html FILE] [--ansi]",
     "block-character art: shade and half-block characters, two samples per cell", kBlocksHelp,
     [](QCommandLineParser& p) {
         p.addOptions({HtmlOption(), AnsiOption()});
     },
     [](CommandContext& ctx) { return runCharacters(ctx, true); }});

} // namespace
} // namespace quill::cli
