#include "app/cli/CharacterOutput.h"

#include <QFileDevice>
#include <QFileInfo>
#include <future>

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
    StopIfNothingDrawn(ws, outcome);
    // With --ansi the grid owns standard output; reports go to standard error.
    QTextStream& report = targets.ansi ? ctx.err : ctx.out;
    QStringList written;
    // The files do not depend on each other: the picture (tens of megabytes) and the HTML page
    // are written on threads of their own while the text file is written here.
    std::future<QString> picture, html;
    if (targets.wantsPicture())
        picture = std::async(std::launch::async,
                             [&] { return SaveResultPicture(ws.ViewerImage, targets.picture); });
    if (!targets.html.isEmpty())
        html = std::async(std::launch::async, [&] { return SaveHTML(ws, targets.html); });
    const QString textError = targets.txt.isEmpty() ? QString() : SaveText(ws, targets.txt);
    const QString pictureError = picture.valid() ? picture.get() : QString();
    const QString htmlError = html.valid() ? html.get() : QString();
    for (const QString& e : {pictureError, textError, htmlError})
        if (!e.isEmpty())
            throw Failure(e);
    if (targets.wantsPicture())
        written << QStringLiteral("%1 (%2 x %3 pixels)")
                       .arg(targets.picture)
                       .arg(ws.ViewerImage.width())
                       .arg(ws.ViewerImage.height());
    if (!targets.txt.isEmpty())
        written << targets.txt;
    if (!targets.html.isEmpty())
        written << targets.html;
    written << fixedFiles;
    if (vectorOutputs) {
        QStringList vectors;
        WriteVectorOutputs(ws, ctx, vectors);
        for (const QString& line : vectors)
            written << (line.startsWith(QLatin1String("wrote ")) ? line.mid(6) : line);
    }
    if (targets.ansi) {
        const QByteArray text = AnsiText(cells);
        ctx.out.flush();
        if (QIODevice* device = ctx.out.device()) {
            device->write(text);
            // The file device keeps small writes in a buffer of its own.
            if (auto* file = qobject_cast<QFileDevice*>(device))
                file->flush();
        } else
            ctx.out << QString::fromUtf8(text);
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
