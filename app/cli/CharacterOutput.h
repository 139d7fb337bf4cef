#pragma once
// What the character-mode commands (ascii, blocks, textart) share: the result options
// --txt, --html and --ansi beside -o, and writing every result that was asked for.
#include "app/cli/CliSupport.h"
#include "engines/CellGrid.h"

namespace quill::cli {

const QCommandLineOption& TxtOption();
const QCommandLineOption& HtmlOption();
const QCommandLineOption& AnsiOption();

struct CharacterTargets {
    QString picture; // "" when no picture is wanted
    QString txt, html;
    bool ansi = false;
    bool wantsPicture() const { return !picture.isEmpty(); }
};

// Reads -o, --txt (when the mode writes text), --html and --ansi; at least one is required.
CharacterTargets RequireCharacterTargets(const CommandContext& ctx, bool hasText);

// Writes the picture, the text and HTML files and the fixed result files, and prints the grid
// to the terminal when asked. A cancelled run still writes everything and exits with 1.
int FinishCharacterRun(Workspace& ws, CommandContext& ctx, const RunOutcome& outcome,
                       const CharacterTargets& targets, const CellGrid& cells,
                       const QStringList& fixedFiles, bool vectorOutputs = false);

} // namespace quill::cli
