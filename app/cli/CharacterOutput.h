#pragma once
// What the character-mode commands (ascii, blocks, textart) share: the result options
// --txt, --html and --ansi beside -o, and writing every result that was asked for.
#include "app/cli/CliSupport.h"
#include "app/cli/VectorOutput.h"
#include "engines/CellGrid.h"

namespace quill::cli {

const QCommandLineOption& TxtOption();
const QCommandLineOption& HtmlOption();
const QCommandLineOption& AnsiOption();

// The outputs asked for, each with the path reserved for it in the run's transaction
// (kStandardOutput for "-").
struct CharacterTargets {
    QString picture, picturePath; // "" when no picture is wanted
    QString txt, txtPath, html, htmlPath;
    bool ansi = false;
    VectorTargets vectors;
    // The fixed result files of the ASCII mode in the pictures folder (NoteBox, HTMLBox).
    QString fixedTxt, fixedTxtPath, fixedHtml, fixedHtmlPath;
    bool wantsPicture() const { return !picture.isEmpty(); }
};

// Reads -o, --txt (when the mode writes text), --html, --ansi and, with `vectors`, --emf and
// --svg, and reserves them in `tx`; at least one of the first four is required.
CharacterTargets RequireCharacterTargets(OutputTransaction& tx, const CommandContext& ctx,
                                         bool hasText, bool vectors);
// Reserves the fixed result files that the ASCII tab's NoteBox and HTMLBox ask for.
void ReserveFixedResultFiles(OutputTransaction& tx, const Workspace& ws, CharacterTargets& t);

// Writes the picture, the text and HTML files, the vector and fixed result files, and prints
// the grid to the terminal when asked; then puts them all in place (FinishRun).
int FinishCharacterRun(Workspace& ws, CommandContext& ctx, OutputTransaction& tx,
                       const RunOutcome& outcome, const CharacterTargets& targets,
                       const CellGrid& cells);

} // namespace quill::cli
