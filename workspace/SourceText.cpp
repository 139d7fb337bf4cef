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
    lines = SplitLines(DecodeText(file.readAll()), &ws.KeepRunning);
    if (file.error() != QFileDevice::NoError)
        return ws.LangText(kMsgCannotRead).arg(path, file.errorString());
    return {};
}
} // namespace

namespace {
// The characters of a line as code points, as toUcs4() counts them (an unpaired surrogate is
// one), without making the copy: a text of a million lines would make a million.
int codePoints(QStringView line) {
    int count = 0;
    for (qsizetype i = 0; i < line.size(); ++i, ++count)
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            ++i;
    return count;
}

// A long text takes a while to count and index: a run cancelled meanwhile stops there.
constexpr int kLinesBetweenChecks = 1 << 16;
} // namespace

QString ReadText(Workspace& ws, const QString& textFile) {
    // Everything is made aside and taken over at the end, so that a text that cannot be read,
    // or a cancel on the way, leaves the text as it was.
    QStringList lines;
    const bool fromFile = !ws.TextEdited;
    if (!fromFile) {
        lines = ws.TextLines;
    } else if (const QString error = readLines(ws, textFile, lines); !error.isEmpty()) {
        return error;
    }
    const QString cancelled = ws.LangText(kMsgTextReadingCancelled).arg(textFile);
    if (!ws.KeepRunning)
        return cancelled;
    lines.removeAll(QString());
    const int lastIndex = int(lines.size()) - 1;
    ws.progress->pumpEvents();
    qsizetype count = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        count += codePoints(lines[i]);
        if (i % kLinesBetweenChecks == 0 && !ws.KeepRunning)
            return cancelled;
    }
    const int n = std::max(0, lastIndex);
    std::vector<int> len(n + 1, 0), order(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        len[i] = codePoints(lines[i]);
        order[i] = i;
        if (i % kLinesBetweenChecks == 0 && !ws.KeepRunning)
            return cancelled;
    }
    ShellSortPaired(len, order, n);
    if (!ws.KeepRunning)
        return cancelled;
    ws.TextLines = std::move(lines);
    if (fromFile)
        ws.TextSource = textFile;
    ws.TextLastIndex = lastIndex;
    ws.TextCharCount = int(std::min<qsizetype>(count, INT32_MAX));
    ws.LengthOrder = std::move(order);
    return {};
}

void IndexLinesByLength(Workspace& ws, const QStringList& list) {
    const int n = std::max(0, ws.TextLastIndex);
    std::vector<int> len(n + 1, 0);
    ws.LengthOrder.assign(n + 1, 0);
    for (int i = 1; i <= n && i < list.size(); ++i) {
        len[i] = codePoints(list[i]);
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
    ws.TextSource.clear();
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
    if (!confirm || !confirm(ws.TextFileName + "\n" + ws.LangText(259) + "\n" + ws.LangText(260)))
        return {};
    // The file keeps its own encoding and line ends.
    TextFormat format;
    if (QFile file(ws.TextFileName); file.open(QIODevice::ReadOnly))
        format = DetectTextFormat(file.readAll());
    if (QString error = SaveFileAtomically(ws.TextFileName, EncodeLines(ws.TextLines, format),
                                           Durability::Sync);
        !error.isEmpty())
        return error;
    ws.TextSource = ws.TextFileName;
    return {};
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
