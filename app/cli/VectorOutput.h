#pragma once
// --emf FILE and --svg FILE: the placed glyphs of a run rebuilt as vector text, for every
// command whose mode places glyphs.
#include "app/cli/CliSupport.h"

namespace quill::cli {

const QCommandLineOption& EmfOption();
const QCommandLineOption& SvgOption();
// The lines of a command's --help that describe the two options.
QString VectorOptionsHelp();

// The vector files asked for, reserved in a transaction ("" where not asked for).
struct VectorTargets {
    QString emf, emfPath; // emf: the name with .emf put in place of its extension
    QString svg, svgPath; // svgPath: kStandardOutput for "-"
};
VectorTargets ReserveVectorOutputs(OutputTransaction& tx, const CommandContext& ctx);

// Writes the files asked for; a failure names the file. `report` receives "wrote ..." lines
// and `written` the names.
void WriteVectorOutputs(const Workspace& ws, OutputTransaction& tx, const VectorTargets& targets,
                        QStringList& report, QStringList& written);

// The end of a run that leaves its picture in the viewer (mosaic, word art): the picture to
// `path` (reserved for `target`), the vector files, then FinishRun.
int FinishViewerRun(Workspace& ws, CommandContext& ctx, OutputTransaction& tx,
                    const RunOutcome& outcome, const QString& target, const QString& path,
                    const VectorTargets& vectors);

} // namespace quill::cli
