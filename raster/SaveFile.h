#pragma once
// Every file the program writes goes through here (or through QSaveFile directly when it is
// streamed): the user's file is replaced only once the whole new content is written.
#include <QByteArray>
#include <QString>

namespace quill {

// Writes `bytes` to `path`. Returns "" on success, otherwise a message naming the file and the
// problem; the previous file then stays as it was.
QString SaveFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace quill
