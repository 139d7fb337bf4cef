#include "raster/SaveFile.h"

#include <QSaveFile>

namespace quill {

QString SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    return {};
}

} // namespace quill
