#pragma once
// --emf FILE and --svg FILE: the placed glyphs of a run rebuilt as vector text, for every
// command whose mode places glyphs.
#include "app/cli/CliSupport.h"

namespace quill::cli {

const QCommandLineOption& EmfOption();
const QCommandLineOption& SvgOption();
// The lines of a command's --help that describe the two options.
QString VectorOptionsHelp();

// Writes the files asked for; a failure names the file. `report` receives "wrote ..." lines.
void WriteVectorOutputs(const Workspace& ws, const CommandContext& ctx, QStringList& report);
// FinishPictureRun followed by the vector files asked for, each reported on its own line.
int FinishPictureRunWithVectors(Workspace& ws, CommandContext& ctx, const RunOutcome& outcome,
                                const QString& path);

} // namespace quill::cli
