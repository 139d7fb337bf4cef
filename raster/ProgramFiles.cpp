/*
 * Finds bundled files from the executable's folder: a cleaned data path, checked only by its
 * sample text, and a language folder beside the executable preferred over the data folder's.
 */
#include "raster/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace quill {

QString BundledDataPath(const QString& exeDir) {
    // QUILL_DATA_FROM_BIN: the data folder relative to the executables' folder, as installed.
    return QDir::cleanPath(exeDir + QStringLiteral("/" QUILL_DATA_FROM_BIN));
}

QString BundledDataDir(const QString& exeDir) {
    const QString path = BundledDataPath(exeDir);
    // Only sample.txt is tested, so a data folder without it counts as absent.
    return QFileInfo(path + QStringLiteral("/sample.txt")).isFile() ? path : QString();
}

QString BundledLanguagesDir(const QString& exeDir) {
    const QString beside = QDir::cleanPath(exeDir + QStringLiteral("/Languages"));
    if (QFileInfo(beside).isDir())
        return beside;
    // This fallback is not checked for existence.
    return BundledDataPath(exeDir) + QStringLiteral("/Languages");
}

} // namespace quill
