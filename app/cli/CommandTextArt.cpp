// quillomat textart TEXT: a text in a large font whose strokes are filled with small characters.
#include <QFontDatabase>

#include "app/cli/CharacterOutput.h"
#include "app/cli/VectorOutput.h"
#include "engines/TextArt.h"

namespace quill::cli {
namespace {

// These options have no description text of their own; kHelp describes them. --fill and
// --own-chars exclude each other, which runTextArt checks.
const QCommandLineOption kMacroFont{"macro-font", "", "FACE"};
const QCommandLineOption kMicroFont{"micro-font", "", "FACE"};
const QCommandLineOption kFill{"fill", "", "CHAR"};
const QCommandLineOption kOwnChars{"own-chars"};

const char* kHelp = R"(Options of textart:
  --macro-font FACE       the large font whose letters are filled (default: the --font face)
  --micro-font FACE       the small font of the filling characters (default: the --font face)
  --fill CHAR             fill every letter with CHAR (default x)
  --own-chars             fill each letter with copies of itself
  --bold, --italic        both fonts bold or italic
  --txt FILE, --html FILE, --ansi   the rows as text, as an HTML page, or on the terminal
  Sizes: --set MacroSizeBar=N (12..256, default 16), --set MicroSizeBar=N (8..48, default 10);
  --set ASCIIVwBox=1 keeps full line height in the picture.
  --emf FILE, --svg FILE  write the small characters as vector text (enhanced metafile, SVG)
  TEXT holds at most 255 characters. -o is optional; at least one output is needed.

Examples:
  quillomat textart "Hello" --ansi --set MacroSizeBar=24
  quillomat textart "Quill" -o quill.png --txt quill.txt --macro-font "DejaVu Serif" --bold
  quillomat textart "ABC" --own-chars --html abc.htm
)";

// The index of an installed face, as the font combo boxes hold it.
int faceIndex(const QString& option, const QString& face) {
    // The installed families are read once and searched for every candidate name below.
    const QStringList families = QFontDatabase::families();
    // The face itself, or the installed face that stands in for it (Arial, Courier New ...).
    for (const QString& name : QStringList{face} + QFont::substitutes(face)) {
        // Each candidate is tried in turn, the face itself before its substitutes. An exact match
        // comes first, then a case-insensitive scan, so "dejavu sans" finds "DejaVu Sans"; the
        // first candidate found wins.
        const qsizetype i = families.indexOf(name, 0);
        if (i >= 0)
            return int(i);
        for (qsizetype j = 0; j < families.size(); ++j)
            if (families[j].compare(name, Qt::CaseInsensitive) == 0)
                return int(j);
    }
    // Reached only when neither the face nor any of its substitutes is installed; the option name
    // tells which of the two fonts was wrong.
    throw UsageError(QStringLiteral("%1: no installed font is called '%2' (fc-list lists them)")
                         .arg(option, face));
}

// The text is checked and every output is reserved in tx before the workspace is built, so a bad
// output name fails before any drawing. The options become panel controls inside
// ConfigureWorkspace and the engine runs with progress. The grid size is then read from the text
// rows before FinishCharacterRun writes the outputs.
int runTextArt(CommandContext& ctx) {
    RequirePositional(ctx, 1);
    const QString text = ctx.positional[0];
    if (text.isEmpty())
        throw UsageError(QStringLiteral("textart: the text is empty; give the text to draw"));
    OutputTransaction tx;
    AddCommonInputs(tx, ctx);
    const CharacterTargets targets = RequireCharacterTargets(tx, ctx, true, true);
    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    ConfigureWorkspace(ws, ctx, kASCIIMode, [&ctx, &text](Workspace& w) {
        const QCommandLineParser& p = ctx.parser;
        ApplyText(w, &Panel::ASCIIText, text);
        if (p.isSet(kMacroFont))
            ApplyControl(w, &Panel::MacroBox, faceIndex("--macro-font", p.value(kMacroFont)));
        if (p.isSet(kMicroFont))
            ApplyControl(w, &Panel::MicroBox, faceIndex("--micro-font", p.value(kMicroFont)));
        // This check runs inside the configuration callback after the font boxes are set; the
        // UsageError propagates out of ConfigureWorkspace.
        if (p.isSet(kFill) && p.isSet(kOwnChars))
            throw UsageError(QStringLiteral("--fill and --own-chars exclude each other"));
        if (p.isSet(kFill))
            ApplyText(w, &Panel::CharEdit, p.value(kFill));
        if (p.isSet(kOwnChars))
            ApplyControl(w, &Panel::OwnChrRadio, 1);
        // Written whether or not the flag is given: without --bold or --italic the box is set to
        // 0.
        ApplyControl(w, &Panel::BoldBox, p.isSet(ctx.common.bold) ? 1 : 0);
        ApplyControl(w, &Panel::ItalicBox, p.isSet(ctx.common.italic) ? 1 : 0);
    });
    CellGrid cells;
    CharacterOutputs outputs;
    // The vector files take the picture's size: they need the raster too.
    outputs.drawRaster =
        targets.wantsPicture() || ctx.parser.isSet(EmfOption()) || ctx.parser.isSet(SvgOption());
    // Cells are collected only for --ansi; otherwise the run gets a null pointer.
    outputs.cells = targets.ansi ? &cells : nullptr;
    const RunOutcome outcome =
        RunWithProgress(ws, ctx, [&outputs](Workspace& w) { return StartASCIIText(w, outputs); });
    // The grid is as wide as the first text row and as tall as the row count. For example, 12 rows
    // of 40 characters give 40 x 12, and no rows give 0 x 0.
    ws.GridCols = ws.TextPadLines.isEmpty() ? 0 : int(ws.TextPadLines.front().size());
    ws.GridRows = int(ws.TextPadLines.size());
    return FinishCharacterRun(ws, ctx, tx, outcome, targets, cells);
}

// Besides the font and fill options, this adds the text, HTML, ANSI and the two vector outputs to
// the parser.
const bool registered =
    RegisterCommand({"textart", "textart TEXT [-o OUT] [--txt FILE] [--html FILE] [--ansi]",
                     "text art: a large text whose strokes are filled with small characters", kHelp,
                     [](QCommandLineParser& p) {
                         p.addOptions({kMacroFont, kMicroFont, kFill, kOwnChars, TxtOption(),
                                       HtmlOption(), AnsiOption(), EmfOption(), SvgOption()});
                     },
                     runTextArt});

} // namespace
} // namespace quill::cli
