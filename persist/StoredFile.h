#pragma once
// The program's stored files (settings, projects, languages, FX points) are small text files in
// folders the user can change by hand, where a name can come to point at a folder, a pipe, a
// device or an endless file. They are read only when they are regular files, and only up to a
// size far above any real one, so that such a name is refused with a message instead of
// blocking the program or filling its memory.
#include <QByteArray>
#include <QString>

namespace quill {

// 8 MB: a language file with every key filled holds a few hundred kilobytes.
constexpr qint64 kMaxStoredFileSize = qint64(8) << 20;

struct StoredFileRead {
    bool exists = false; // false: nothing by that name (its folder missing too); bytes empty
    QByteArray bytes;
    QString problem; // why it could not be read, in the system's words; "" when it was read
};

// Reads a stored file through symbolic links without ever blocking on what it finds there, or
// one built into the program (a ":/" path).
StoredFileRead ReadStoredFile(const QString& path, qint64 maxSize = kMaxStoredFileSize);

// Why `path` cannot be replaced by a stored file's new content, or "": a missing file or a
// regular one can; a folder, pipe, device or socket (through links too) cannot.
QString StoredFileWriteProblem(const QString& path);

} // namespace quill
