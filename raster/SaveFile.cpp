#include "raster/SaveFile.h"

#include <QSaveFile>
#include <QStringList>

#include "raster/TextCodec.h"

namespace quill {

QString SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    return {};
}

QString SaveLinesAtomically(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    constexpr qsizetype kChunk = 64 * 1024;
    QByteArray chunk;
    chunk.reserve(kChunk + 1024);
    bool ok = true;
    for (qsizetype i = 0; i < lines.size() && ok; ++i) {
        AppendEncodedLine(chunk, lines[i]);
        if (chunk.size() >= kChunk || i + 1 == lines.size()) {
            ok = file.write(chunk) == chunk.size();
            chunk.resize(0);
        }
    }
    if (!ok || !file.commit())
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    return {};
}

} // namespace quill
