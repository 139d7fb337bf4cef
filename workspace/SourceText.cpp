#include "workspace/SourceText.h"

#include <QFile>
#include <QFileInfo>

#include "raster/Sampling.h"
#include "raster/SaveFile.h"
#include "raster/TextCodec.h"
#include "workspace/Messages.h"

namespace quill {

namespace {
QString readLines(const Workspace& ws, const QString& path, QStringList& lines) {
    if (path.isEmpty())
        return ws.LangText(kMsgNoTextFileChosen);
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return ws.LangText(kMsgNoSuchTextFile).arg(path);
    if (!file.open(QIODevice::ReadOnly))
        return ws.LangText(kMsgCannotRead).arg(path, file.errorString());
    lines = SplitLines(DecodeText(file.readAll()));
    if (file.error() != QFileDevice::NoError)
        return ws.LangText(kMsgCannotRead).arg(path, file.errorString());
    return {};
}
} // namespace

QString ReadText(Workspace& ws, const QString& textFile) {
    if (!ws.TextEdited) {
        QStringList lines;
        const QString error = readLines(ws, textFile, lines);
        if (!error.isEmpty())
            return error;
        ws.TextLines = lines;
    }
    ws.TextLines.removeAll(QString());
    ws.TextLastIndex = int(ws.TextLines.size()) - 1;
    ws.progress->pumpEvents();
    qsizetype count = 0;
    for (const QString& line : ws.TextLines)
        count += line.toUcs4().size();
    ws.TextCharCount = int(std::min<qsizetype>(count, INT32_MAX));
    IndexLinesByLength(ws, ws.TextLines);
    return {};
}

void IndexLinesByLength(Workspace& ws, const QStringList& list) {
    const int n = std::max(0, ws.TextLastIndex);
    std::vector<int> len(n + 1, 0);
    ws.LengthOrder.assign(n + 1, 0);
    for (int i = 1; i <= n && i < list.size(); ++i) {
        len[i] = int(list[i].toUcs4().size());
        ws.LengthOrder[i] = i;
    }
    ShellSortPaired(len, ws.LengthOrder, n);
}

QString UseQuickText(Workspace& ws) {
    const QStringList lines = SplitLines(ws.panel.QuickEdit);
    if (lines.isEmpty()) {
        ws.panel.QuickBox = 0;
        return ReadText(ws, ws.TextFileName);
    }
    // Taken as typed: empty lines stay, and the counts are not updated.
    ws.TextLines = lines;
    return {};
}

void UpdateEditedText(Workspace& ws, const QString& editedText) {
    ws.TextEdited = true;
    ws.TextLines = SplitLines(editedText);
}

QString SaveEditedText(Workspace& ws, const QString& editedText,
                       const std::function<bool(const QString&)>& confirm) {
    ws.TextEdited = false;
    ws.TextLines = SplitLines(editedText);
    if (!confirm || !confirm(ws.LangText(259) + "\n" + ws.LangText(260)))
        return {};
    return SaveLinesAtomically(ws.TextFileName, ws.TextLines, Durability::Sync);
}

bool HasUsableText(const Workspace& ws) {
    for (const QString& line : ws.TextLines)
        if (!line.isEmpty())
            return true;
    return false;
}

QString NrCharLabel(const Workspace& ws) {
    return ws.LangText(106) + QString::asprintf(": %d", ws.TextCharCount);
}

} // namespace quill
