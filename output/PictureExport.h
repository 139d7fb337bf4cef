#pragma once
// Saving results as pictures: the picture the current mode shows, as JPEG or BMP by the
// chosen filter, and a result picture by the file name's extension.
#include <QImage>
#include <QString>

#include "workspace/Workspace.h"

namespace quill {

// Returns "" on success, otherwise a message naming the file and the problem. The file is
// replaced only when the whole picture was written. The picture type follows the extension of
// `typeOf` (of `path` when empty), so that a temporary file can be written as its target's type.
QString SaveResultPicture(const QImage& image, const QString& path, const QString& typeOf = {});

// The picture that saving, printing and texturing use in the current mode: the viewer's raster
// below the crazy mode, the crazy view's painting layer, the draw view's text layer, or the
// video view's output frame. Null when the mode has nothing to show.
QImage ModePicture(const Workspace& ws);

// The file name without its extension: everything from the last dot of the name itself.
QString WithoutExtension(const QString& fileName);

// "Save picture": filter 1 writes JPEG to the name + ".jpg", filter 2 BMP to the name + ".bmp",
// whatever extension the name had. `written` receives the path. Any other filter writes nothing.
QString SavePicture(const Workspace& ws, const QString& fileName, int filterIndex,
                    QString* written = nullptr);

} // namespace quill
