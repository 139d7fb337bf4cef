#include "app/cli/VectorOutput.h"

#include "output/VectorExport.h"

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
        "text\n");
}

void WriteVectorOutputs(const Workspace& ws, const CommandContext& ctx, QStringList& report) {
    if (ctx.parser.isSet(EmfOption())) {
        QString written;
        if (const QString e = SaveAsMetaFile(ws, ctx.parser.value(EmfOption()), 1, &written);
            !e.isEmpty())
            throw Failure(e);
        report << QStringLiteral("wrote %1 (%2 characters)").arg(written).arg(ws.PlacedCount);
    }
    if (ctx.parser.isSet(SvgOption())) {
        const QString path = ctx.parser.value(SvgOption());
        if (const QString e = SaveAsSVG(ws, path); !e.isEmpty())
            throw Failure(e);
        report << QStringLiteral("wrote %1 (%2 characters)").arg(path).arg(ws.PlacedCount);
    }
}

int FinishPictureRunWithVectors(Workspace& ws, CommandContext& ctx, const RunOutcome& outcome,
                                const QString& path) {
    const int code = FinishPictureRun(ws, ctx, outcome, path);
    QStringList report;
    WriteVectorOutputs(ws, ctx, report);
    if (!ctx.quiet())
        for (const QString& line : report)
            ctx.out << line << "\n";
    return code;
}

} // namespace quill::cli
