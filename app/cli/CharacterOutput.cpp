#include "app/cli/CharacterOutput.h"

#include <QFileInfo>

#include "app/cli/Cli.h"
#include "app/cli/VectorOutput.h"

#include "output/AnsiText.h"
#include "output/PictureExport.h"
#include "output/TextExport.h"
#include "raster/ImageIO.h"

namespace quill::cli {

const QCommandLineOption& TxtOption() {
    static const QCommandLineOption option{"txt", "", "FILE"};
    return option;
}
const QCommandLineOption& HtmlOption() {
    static const QCommandLineOption option{"html", "", "FILE"};
    return option;
}
const QCommandLineOption& AnsiOption() {
    static const QCommandLineOption option{"ansi"};
    return option;
}

CharacterTargets RequireCharacterTargets(const CommandContext& ctx, bool hasText) {
    CharacterTargets t;
    if (ctx.parser.isSet(ctx.common.output))
        t.picture = RequirePictureOutput(ctx);
    if (hasText)
        t.txt = OptionalPath(ctx, TxtOption());
    t.html = OptionalPath(ctx, HtmlOption());
    t.ansi = ctx.parser.isSet(AnsiOption());
    if (!t.wantsPicture() && t.txt.isEmpty() && t.html.isEmpty() && !t.ansi)
        throw UsageError(hasText ? QStringLiteral("nothing to write: add -o OUT, --txt FILE, "
                                                  "--html FILE or --ansi")
                                 : QStringLiteral("nothing to write: add -o OUT, --html FILE "
                                                  "or --ansi"));
    return t;
}

int FinishCharacterRun(Workspace& ws, CommandContext& ctx, const RunOutcome& outcome,
                       const CharacterTargets& targets, const CellGrid& cells,
                       const QStringList& fixedFiles, bool vectorOutputs) {
    // With --ansi the grid owns standard output; reports go to standard error.
    QTextStream& report = targets.ansi ? ctx.err : ctx.out;
    QStringList written;
    if (targets.wantsPicture()) {
        if (const QString e = SaveResultPicture(ws.ViewerImage, targets.picture); !e.isEmpty())
            throw Failure(e);
        written << QStringLiteral("%1 (%2 x %3 pixels)")
                       .arg(targets.picture)
                       .arg(ws.ViewerImage.width())
                       .arg(ws.ViewerImage.height());
    }
    if (!targets.txt.isEmpty()) {
        if (const QString e = SaveText(ws, targets.txt); !e.isEmpty())
            throw Failure(e);
        written << targets.txt;
    }
    if (!targets.html.isEmpty()) {
        if (const QString e = SaveHTML(ws, targets.html); !e.isEmpty())
            throw Failure(e);
        written << targets.html;
    }
    written << fixedFiles;
    if (vectorOutputs) {
        QStringList vectors;
        WriteVectorOutputs(ws, ctx, vectors);
        for (const QString& line : vectors)
            written << (line.startsWith(QLatin1String("wrote ")) ? line.mid(6) : line);
    }
    if (targets.ansi) {
        ctx.out << AnsiText(cells);
        ctx.out.flush();
    }
    if (outcome.cancelled) {
        ctx.err << QStringLiteral("quillomat: cancelled; the partial result was written%1\n")
                       .arg(written.isEmpty() ? QString() : " to " + written.join(", "));
        return kExitFailure;
    }
    if (!ctx.quiet())
        for (const QString& w : written)
            report << QStringLiteral("wrote %1\n").arg(w);
    if (!ctx.quiet())
        report << QStringLiteral("%1 x %2 characters\n").arg(ws.GridCols).arg(ws.GridRows);
    return kExitOk;
}

} // namespace quill::cli
