/*
 * Writes the text and HTML pad lists either at a chosen name or as fixed result files in the
 * pictures folder. Every writer returns an empty string on success or the first message.
 * FixedResultPath checks and creates the folder before forming a path. writeFixed chains it with
 * the write, so a folder failure stops before any file is touched.
 */
#include "output/TextExport.h"

#include <QDir>

#include "raster/SaveFile.h"
#include "raster/TextCodec.h"
#include "workspace/Messages.h"

namespace quill {

QString WriteTextLines(const QStringList& lines, const QString& fileName) {
    return SaveLinesAtomically(fileName, lines);
}

QString SaveText(const Workspace& ws, const QString& fileName) {
    return WriteTextLines(ws.TextPadLines, fileName);
}

QString SaveHTML(const Workspace& ws, const QString& fileName) {
    return WriteTextLines(ws.HTMLPadLines, fileName);
}

QString FixedResultPath(const Workspace& ws, const QString& name, QString& path) {
    // A fresh account may have no pictures folder yet.
    if (ws.PicturesDir.isEmpty())
        return ws.LangText(kMsgNoPicturesFolder).arg(name);
    if (!QDir().mkpath(ws.PicturesDir))
        return ws.LangText(kMsgCannotCreateFolder).arg(ws.PicturesDir);
    path = ws.PicturesDir + "/" + name;
    return {};
}

namespace {
QString writeFixed(const Workspace& ws, const QString& name, const QStringList& lines,
                   QString& path) {
    // `path` is set only on success, so after a folder failure the caller still holds its earlier
    // value.
    if (const QString e = FixedResultPath(ws, name, path); !e.isEmpty())
        return e;
    return WriteTextLines(lines, path);
}
} // namespace

// Stops at the first failure: when the text file fails, the HTML file is not tried, and `written`
// holds only the paths written before.
QString SaveASCIIResultFiles(const Workspace& ws, QStringList* written) {
    QString path;
    if (ws.panel.NoteBox) {
        if (const QString e = writeFixed(ws, kTextPadResultName, ws.TextPadLines, path);
            !e.isEmpty())
            return e;
        if (written)
            *written << path;
    }
    if (ws.panel.HTMLBox) {
        if (const QString e = writeFixed(ws, kHTMLResultName, ws.HTMLPadLines, path); !e.isEmpty())
            return e;
        if (written)
            *written << path;
    }
    return {};
}

QString SaveTextArtResultFile(const Workspace& ws, TextArtSender sender, QString* written) {
    // A run not started by a text-art button writes nothing and reports success.
    if (sender == TextArtSender::None)
        return {};
    QString path;
    const QString e = sender == TextArtSender::NotePadBtn
                          ? writeFixed(ws, kTextPadResultName, ws.TextPadLines, path)
                          : writeFixed(ws, kHTMLResultName, ws.HTMLPadLines, path);
    // `written` is left unchanged on failure.
    if (e.isEmpty() && written)
        *written = path;
    return e;
}

} // namespace quill
