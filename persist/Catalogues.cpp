/*
 * Lists the folders the user picks from and prepares the program's own. ListFolder is the one
 * listing, sorted case-insensitively; ListFileNames and TextureNames strip extensions from it.
 * PrepareDataFolders creates the folders, seeds an empty textures folder with the shipped
 * textures, and keeps only the first failure message.
 */
#include "persist/Catalogues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "raster/Fonts.h"
#include "raster/Random.h"
#include "workspace/Messages.h"

namespace quill {

QString StripExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf('.');
    // A dot followed by a separator belongs to a folder name, so "dir.v1/file" is returned whole.
    if (dot < 0 || name.indexOf('/', dot) >= 0 || name.indexOf('\\', dot) >= 0)
        return name;
    return name.left(dot);
}

QStringList ListFolder(const QString& dir, const QString& pattern) {
    QStringList names = QDir(dir).entryList({pattern}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal without case fall back to a case-sensitive order, so "a" and "A" always come
        // out "A", "a", whatever the listing order.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QStringList ListFileNames(const QString& dir, const QString& pattern) {
    QStringList names;
    for (const QString& file : ListFolder(dir, pattern))
        names << StripExtension(file);
    return names;
}

QString FolderProblem(const QString& dir) {
    const QByteArray name = QFile::encodeName(dir);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    DIR* listing = ::opendir(name.constData());
    if (!listing)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(listing);
    return {};
}

QStringList TextureNames(const QString& texturesDir) {
    return ListFileNames(texturesDir, QStringLiteral("t_*.jpg"));
}

QStringList FontFamilies() { return InstalledFamilies(); }

int RandomFontIndex(int count) { return count > 0 ? Random(count) : -1; }

QString PrepareDataFolders(const Workspace& ws, const QString& shippedTextures) {
    QString failure;
    auto note = [&failure](const QString& message) {
        if (failure.isEmpty())
            failure = message;
    };
    for (const QString& dir : {ws.DataDir, ws.ProjectsDir, ws.TexturesDir, ws.PicturesDir})
        if (!dir.isEmpty() && !QDir().mkpath(dir))
            note(ws.LangText(kMsgCannotCreateFolder).arg(dir));
    // Seeding happens only when the folder has no entries at all, hidden ones included; a folder
    // holding any file is left as it is.
    if (QFileInfo(ws.TexturesDir).isDir() &&
        QDir(ws.TexturesDir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        for (const QString& file : ListFolder(shippedTextures, QStringLiteral("t_*.jpg")))
            if (!QFile::copy(shippedTextures + "/" + file, ws.TexturesDir + "/" + file))
                note(ws.LangText(kMsgCannotCopyTo).arg(file, ws.TexturesDir));
    }
    return failure;
}

} // namespace quill
