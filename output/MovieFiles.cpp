/*
 * Saves the converted movie under the user's name and turns a source-movie frame into the source
 * picture. The save copies the temporary movie in 1 MiB chunks into an AtomicFile and commits
 * before deleting the temporary file. The frame copy writes a grabbed frame as BMP to the scratch
 * folder and reopens it as a picture.
 */
#include "output/MovieFiles.h"

#include <QFile>

#include "raster/ImageIO.h"
#include "raster/SaveFile.h"
#include "workspace/Messages.h"
#include "workspace/SourcePicture.h"

namespace quill {

QString SaveCinetypedMovie(Workspace& ws, const QString& fileName, QString* savedAs) {
    QString target = fileName;
    if (!target.endsWith(QLatin1String(".avi"))) // exactly ".avi": "x.AVI" becomes "x.AVI.avi"
        target += QStringLiteral(".avi");
    const QString temp = ws.video.TempMovieName;
    QFile in(temp);
    if (!in.open(QIODevice::ReadOnly))
        return ws.LangText(kMsgCannotRead).arg(temp, in.errorString());
    AtomicFile out(target);
    if (!out.open())
        return ws.LangText(kMsgCannotWrite).arg(target, out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty read before the end means a read error, not the end of the file.
        if (chunk.isEmpty() && !in.atEnd())
            return ws.LangText(kMsgCannotRead).arg(temp, in.errorString());
        if (out.device().write(chunk) != chunk.size())
            return ws.LangText(kMsgCannotWrite).arg(target, out.errorString());
    }
    if (!out.commit())
        return ws.LangText(kMsgCannotWrite).arg(target, out.errorString());
    in.close();
    QFile::remove(temp); // only now: the movie is safe under its new name
    if (savedAs)
        *savedAs = target;
    return {};
}

QString CopyFrameToSource(Workspace& ws, MediaReader& reader, int frameNumber) {
    QImage frame;
    if (const QString e = GrabFrame(reader, frameNumber, frame); !e.isEmpty())
        return e;
    if (ws.TempDir.isEmpty())
        return ws.LangText(kMsgNoScratchFolderForFrame);
    // The same fixed name is reused, so each frame overwrites the previous one.
    const QString path = ws.TempDir + QStringLiteral("/temp~.bmp");
    if (const QString e = SavePicture(frame, path, "BMP", 100); !e.isEmpty())
        return e;
    const bool updating = ws.Updating;
    // Updating is forced on while the picture opens, then restored to its earlier value whether or
    // not opening failed.
    ws.Updating = true;
    const QString e = OpenPicture(ws, path);
    ws.Updating = updating;
    return e;
}

} // namespace quill
