#pragma once
// Saving a result picture chosen by the user: PNG, JPEG or BMP by the file name's extension.
#include <QImage>
#include <QString>

namespace quill {

// Returns "" on success, otherwise a message naming the file and the problem. The file is
// replaced only when the whole picture was written.
QString SaveResultPicture(const QImage& image, const QString& path);

} // namespace quill
