#pragma once
// Every file the program writes goes through here: the new content goes to a temporary file in
// the same folder, which replaces the user's file only once it is complete, so a failed or
// cancelled write never leaves a half-written file where the user's file was.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

#include "raster/PendingFiles.h"

namespace quill {

// Whether a commit waits until the data are on the disk. Results (pictures, text, metafiles)
// do not: the replacement is atomic all the same, and waiting for tens of megabytes to reach
// the disk would cost more than making them. The user's own texts do.
enum class Durability { Replace, Sync };

// The file a path names, through symbolic links (a link to a missing file: the file it names),
// so that replacing the file keeps the link a link.
QString FinalTarget(const QString& path);

// A file written under a temporary name (a PendingFile) and renamed over `path` by commit().
// Like QSaveFile, it follows a symbolic link to the file it names and keeps the permissions of
// the file it replaces (a new file gets the usual ones); unlike it, it waits for the disk only
// on request. A path that names a device, a pipe or a terminal is written in place: such a
// file cannot be replaced, only written to.
class AtomicFile {
  public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile(); // removes the temporary file when there was no commit

    bool open();
    QIODevice& device() { return *file_; }
    bool commit(Durability durability = Durability::Replace);
    // Why opening, writing or committing failed, in the system's words. Only after a failure:
    // it may write to the temporary file to find out.
    QString errorString() const;

  private:
    QString given_, path_, error_;
    std::unique_ptr<PendingFile> temp_; // unset when writing in place
    std::unique_ptr<QFile> inPlace_;
    QFile* file_ = nullptr; // the one being written
};

// Why the last write to `device` failed, in the system's words. A write that the disk cuts short
// comes back from the toolkit without the system's reason ("Unknown error": the short write
// itself succeeded); writing what is left once more asks the system again, which then says
// "No space left on device". Only for a device whose content is being given up.
QString WriteFailureReason(QIODevice& device);

// Writes `bytes` to `path`. Returns "" on success, otherwise a message naming the file and the
// problem; the previous file then stays as it was.
QString SaveFileAtomically(const QString& path, const QByteArray& bytes,
                           Durability durability = Durability::Replace);
// The same for text lines as EncodeLines writes them (UTF-8, CR LF after every line), encoded
// and written a chunk at a time instead of as one block.
[[nodiscard]] QString SaveLinesAtomically(const QString& path, const QStringList& lines,
                                          Durability durability = Durability::Replace);

} // namespace quill
