/*
 * Collects and writes the results of the character-mode commands. RequireCharacterTargets reads
 * the picture, text, HTML, terminal and vector options into a CharacterTargets and reserves each
 * chosen output in the run's OutputTransaction. ReserveFixedResultFiles adds the fixed result
 * files the panel asks for. Both must run before FinishCharacterRun, which writes to the paths
 * they reserved. It saves the picture on a second thread while the text files are written on the
 * calling one, raises at most one error, then builds the report and hands everything to FinishRun.
 */
#include "app/cli/CharacterOutput.h"

#include <future>

#include "output/AnsiText.h"
#include "output/PictureExport.h"
#include "output/TextExport.h"

namespace quill::cli {

// A function-local static builds each option once, on first call, so every caller gets the same
// object.
const QCommandLineOption& TxtOption() {
    // The empty string is the description and "FILE" the value name, so --txt takes a value.
    static const QCommandLineOption option{"txt", "", "FILE"};
    return option;
}
const QCommandLineOption& HtmlOption() {
    static const QCommandLineOption option{"html", "", "FILE"};
    return option;
}
const QCommandLineOption& AnsiOption() {
    // Built with a name only, so --ansi is a flag that takes no value.
    static const QCommandLineOption option{"ansi"};
    return option;
}

CharacterTargets RequireCharacterTargets(OutputTransaction& tx, const CommandContext& ctx,
                                         bool hasText, bool vectors) {
    CharacterTargets t;
    // The picture is optional here; RequirePictureOutput is reached only when -o was given and
    // still checks its extension.
    if (ctx.parser.isSet(ctx.common.output))
        t.picture = RequirePictureOutput(ctx);
    // For a mode without text, a --txt on the command line is parsed but never read, and it does
    // not count as an output below.
    if (hasText)
        t.txt = OptionalPath(ctx, TxtOption());
    t.html = OptionalPath(ctx, HtmlOption());
    t.ansi = ctx.parser.isSet(AnsiOption());
    // Vector outputs do not count: a run asking only for --svg or --emf still fails here with a
    // usage error.
    if (!t.wantsPicture() && t.txt.isEmpty() && t.html.isEmpty() && !t.ansi)
        throw UsageError(hasText ? QStringLiteral("nothing to write: add -o OUT, --txt FILE, "
                                                  "--html FILE or --ansi")
                                 : QStringLiteral("nothing to write: add -o OUT, --html FILE "
                                                  "or --ansi"));
    if (t.ansi)
        tx.addStandardOutput(QStringLiteral("--ansi"));
    if (t.wantsPicture())
        t.picturePath = tx.add(QStringLiteral("-o"), t.picture);
    if (!t.txt.isEmpty())
        t.txtPath = tx.add(QStringLiteral("--txt"), t.txt, true);
    if (!t.html.isEmpty())
        t.htmlPath = tx.add(QStringLiteral("--html"), t.html, true);
    if (vectors)
        t.vectors = ReserveVectorOutputs(tx, ctx);
    return t;
}

void ReserveFixedResultFiles(OutputTransaction& tx, const Workspace& ws, CharacterTargets& t) {
    // Skips an unrequested file; otherwise FixedResultPath fills `target` and returns an error
    // text, and only an empty error lets the file be reserved under its result name.
    const auto reserve = [&](bool asked, const QString& name, QString& target, QString& path) {
        if (!asked)
            return;
        if (const QString e = FixedResultPath(ws, name, target); !e.isEmpty())
            throw Failure(e);
        path = tx.add(name, target);
    };
    reserve(ws.panel.NoteBox, kTextPadResultName, t.fixedTxt, t.fixedTxtPath);
    reserve(ws.panel.HTMLBox, kHTMLResultName, t.fixedHtml, t.fixedHtmlPath);
}

int FinishCharacterRun(Workspace& ws, CommandContext& ctx, OutputTransaction& tx,
                       const RunOutcome& outcome, const CharacterTargets& targets,
                       const CellGrid& cells) {
    // Throws Cancelled when a cancelled run drew nothing, so no empty result replaces a file.
    StopIfNothingDrawn(ws, outcome);
    QStringList report, written;
    // The files do not depend on each other: the picture (tens of megabytes) is written on a
    // thread of its own while the text files are written here.
    std::future<QString> picture;
    if (targets.wantsPicture())
        picture = std::async(std::launch::async, [&] {
            return SaveResultPicture(ws.ViewerImage, targets.picturePath, targets.picture);
        });
    QString textError;
    // Failures are caught rather than left to propagate, so the picture thread is joined by get()
    // before any error is raised.
    try {
        WriteLines(tx, ws.TextPadLines, targets.txt, targets.txtPath, report, written);
        WriteLines(tx, ws.HTMLPadLines, targets.html, targets.htmlPath, report, written);
        WriteLines(tx, ws.TextPadLines, targets.fixedTxt, targets.fixedTxtPath, report, written);
        WriteLines(tx, ws.HTMLPadLines, targets.fixedHtml, targets.fixedHtmlPath, report, written);
    } catch (const Failure& e) {
        textError = QString::fromStdString(e.what());
    }
    // When both the picture and the text writes fail, only the picture's error is reported.
    const QString pictureError = picture.valid() ? picture.get() : QString();
    if (!pictureError.isEmpty())
        throw Failure(tx.named(pictureError));
    if (!textError.isEmpty())
        throw Failure(textError);
    // The picture line goes first in the report, ahead of the text lines, e.g. "wrote out.png
    // (1920 x 1080 pixels)".
    if (targets.wantsPicture())
        report.prepend(QStringLiteral("wrote %1 (%2 x %3 pixels)")
                           .arg(targets.picture)
                           .arg(ws.ViewerImage.width())
                           .arg(ws.ViewerImage.height()));
    if (targets.wantsPicture())
        written.prepend(targets.picture);
    WriteVectorOutputs(ws, tx, targets.vectors, report, written);
    // The ANSI grid is handed to the transaction for standard output after every file has been
    // written.
    if (targets.ansi)
        tx.setStandardOutput(AnsiText(cells));
    report << QStringLiteral("%1 x %2 characters").arg(ws.GridCols).arg(ws.GridRows);
    return FinishRun(ctx, tx, outcome, written, report);
}

} // namespace quill::cli
