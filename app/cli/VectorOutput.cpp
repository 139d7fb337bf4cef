/*
 * Reserves and writes the --emf and --svg outputs of a run inside an OutputTransaction.
 * ReserveVectorOutputs runs before the work, so a target that clashes or cannot be written is
 * refused early. WriteVectorOutputs writes to the reserved paths after the work. FinishViewerRun
 * puts the picture, the vector files and FinishRun in that order.
 */
#include "app/cli/VectorOutput.h"

#include "output/PictureExport.h"
#include "output/VectorExport.h"
#include "raster/SaveFile.h"

namespace quill::cli {

const QCommandLineOption& EmfOption() {
    static const QCommandLineOption option{"emf", "", "FILE"};
    return option;
}

const QCommandLineOption& SvgOption() {
    static const QCommandLineOption option{"svg", "", "FILE"};
    return option;
}

QString VectorOptionsHelp() {
    return QStringLiteral(
        "  --emf FILE              also write the characters as an enhanced metafile (.emf is\n"
        "                          put in place of any other extension)\n"
        "  --svg FILE              also write the characters as an SVG page with selectable "
        "text\n"
        "                          ('-': to standard output)\n");
}

VectorTargets ReserveVectorOutputs(OutputTransaction& tx, const CommandContext& ctx) {
    VectorTargets t;
    if (ctx.parser.isSet(EmfOption())) {
        const QString value = ctx.parser.value(EmfOption());
        // Checked before the extension is replaced, which would turn "-" into an ordinary name;
        // add() throws for "-" here because toStandardOutput is not set.
        if (value == kStandardOutput)
            tx.add(QStringLiteral("--emf"), value); // refuses standard output
        // For example "out/page.png" gives "out/page.emf"; this user-facing name goes into the
        // report lines.
        t.emf = WithoutExtension(value) + ".emf";
        t.emfPath = tx.add(QStringLiteral("--emf"), t.emf);
    }
    if (ctx.parser.isSet(SvgOption())) {
        t.svg = ctx.parser.value(SvgOption());
        t.svgPath = tx.add(QStringLiteral("--svg"), t.svg, true);
    }
    return t;
}

void WriteVectorOutputs(const Workspace& ws, OutputTransaction& tx, const VectorTargets& targets,
                        QStringList& report, QStringList& written) {
    if (!targets.emf.isEmpty()) {
        // A writer's message names the reserved path, often a temporary file; named() puts the
        // user's file name back.
        if (const QString e = WriteMetaFile(ws, targets.emfPath); !e.isEmpty())
            throw Failure(tx.named(e));
        report << QStringLiteral("wrote %1 (%2 characters)").arg(targets.emf).arg(ws.PlacedCount);
        written << targets.emf;
    }
    if (!targets.svg.isEmpty()) {
        QByteArray page;
        // BuildSVG is given the user's name rather than the reserved path, so its message is
        // thrown without named().
        if (const QString e = BuildSVG(ws, targets.svg, page); !e.isEmpty())
            throw Failure(e);
        if (targets.svgPath == kStandardOutput) {
            // Held until commit, which writes standard output before any file is put in place.
            tx.setStandardOutput(page);
        } else if (const QString e = SaveFileAtomically(targets.svgPath, page); !e.isEmpty()) {
            throw Failure(tx.named(e));
        }
        report << QStringLiteral("wrote %1 (%2 characters)").arg(targets.svg).arg(ws.PlacedCount);
        written << targets.svg;
    }
}

int FinishViewerRun(Workspace& ws, CommandContext& ctx, OutputTransaction& tx,
                    const RunOutcome& outcome, const QString& target, const QString& path,
                    const VectorTargets& vectors) {
    // The picture goes first, then the vector files. A throw anywhere leaves the transaction
    // uncommitted, so none of the user's files is replaced.
    StopIfNothingDrawn(ws, outcome);
    WriteResultPicture(tx, ws.ViewerImage, path, target);
    QStringList report{QStringLiteral("wrote %1 (%2 x %3 pixels, %4 characters)")
                           .arg(target)
                           .arg(ws.ViewerImage.width())
                           .arg(ws.ViewerImage.height())
                           .arg(ws.PlacedCount)};
    QStringList written{target};
    WriteVectorOutputs(ws, tx, vectors, report, written);
    return FinishRun(ctx, tx, outcome, written, report);
}

} // namespace quill::cli
