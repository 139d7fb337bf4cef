#include "ui/commands/FileKind.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringList>

namespace quill::ui {

FileKind KindOfFile(const QString& path) {
    // The extensions first: they need no type database, and ".ts" is a movie here, not a
    // translation source.
    static const QStringList pictures = {"jpg", "jpeg", "png",  "bmp", "gif",
                                         "tif", "tiff", "webp", "ico"};
    static const QStringList movies = {"avi",  "mp4", "m4v", "mkv", "mov", "webm", "mpg",
                                       "mpeg", "wmv", "flv", "ogv", "3gp", "ts",   "vob"};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (pictures.contains(suffix))
        return FileKind::Picture;
    if (movies.contains(suffix))
        return FileKind::Movie;
    if (suffix == QLatin1String("txt"))
        return FileKind::Text;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Judged by the contents, a few bytes may look like some picture format: only one that can
    // be read counts.
    if (type.name().startsWith(QLatin1String("image/")) &&
        !QImageReader::imageFormat(path).isEmpty())
        return FileKind::Picture;
    if (type.name().startsWith(QLatin1String("video/")))
        return FileKind::Movie;
    if (type.inherits(QStringLiteral("text/plain")))
        return FileKind::Text;
    return FileKind::Unknown;
}

} // namespace quill::ui
