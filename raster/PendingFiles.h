#pragma once
// Files being written under temporary names. Each one is registered from before it is made
// until it is renamed into place or removed, so that a program ended by a signal can remove
// them all from its handler (RemovePendingFiles) instead of leaving half-written files behind.
#include <QFile>
#include <QString>

namespace quill {

// A new file beside a target, named ".NAME.XXXXXX.part": hidden, and with an extension that no
// reader takes for the result.
class PendingFile {
  public:
    PendingFile() = default;
    ~PendingFile(); // removes the file unless it was kept
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Makes the file beside `target` and opens it for writing. False when the folder cannot
    // take it (errorString says why).
    bool create(const QString& target);
    QFile& file() { return file_; }
    // The absolute path of the file ("" before create).
    QString fileName() const { return name_; }
    QString errorString() const { return error_; }
    // The file was renamed away or is to stay: forget it without removing anything.
    void keep();
    // Closes and removes the file.
    void remove();

  private:
    QFile file_;
    QString name_, error_;
    int slot_ = -1;
};

// Unlinks every registered file. Async-signal-safe: it only reads a fixed table of paths that
// were turned into C strings when they were registered, and calls unlink().
void RemovePendingFiles() noexcept;

} // namespace quill
