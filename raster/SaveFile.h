#pragma once
// Every file the program writes goes through here (or through QSaveFile directly when it is
// streamed): the user's file is replaced only once the whole new content is written.
#include <QByteArray>
#include <QString>

namespace quill {

// Writes `bytes` to `path`. Returns "" on success, otherwise a message naming the file and the
// problem; the previous file then stays as it was.
QString SaveFileAtomically(const QString& path, const QByteArray& bytes);
// The same for text lines as EncodeLines writes them (UTF-8, CR LF after every line), encoded
// and written a chunk at a time instead of as one block.
QString SaveLinesAtomically(const QString& path, const QStringList& lines);

} // namespace quill
