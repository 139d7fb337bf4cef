#pragma once
// The files a command writes, as one transaction: every output is written under a temporary
// name beside it and all are renamed into place together once the run has succeeded, so a run
// that fails replaces none of the user's files. Outputs are reserved before the run, which
// refuses an output that is one of the run's inputs (or another output) before anything is
// written, and finds a folder that cannot take the file before the work is done.
#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <memory>
#include <vector>

#include "raster/PendingFiles.h"

namespace quill::cli {

// The path that stands for standard output.
inline const QString kStandardOutput = QStringLiteral("-");

class OutputTransaction {
  public:
    OutputTransaction() = default;
    ~OutputTransaction(); // removes what was not committed
    OutputTransaction(const OutputTransaction&) = delete;
    OutputTransaction& operator=(const OutputTransaction&) = delete;

    // A file the run reads; no output may be the same file. "" is ignored.
    void addInput(const QString& path);
    // Reserves the output `target`, given with `option`, and returns the path to write it to:
    // a temporary file beside it, or the target itself when it is a device, pipe or terminal
    // (written in place). With `toStandardOutput`, "-" and the file that standard output is
    // return kStandardOutput: the result goes to setStandardOutput(). Throws UsageError when the
    // target is an input or another output, or a second one for standard output; Failure when
    // it is a folder or its folder cannot take a new file.
    QString add(const QString& option, const QString& target, bool toStandardOutput = false);
    // Reserves standard output for `option` (such as --ansi).
    void addStandardOutput(const QString& option);
    bool usesStandardOutput() const { return !standardOutputOption_.isEmpty(); }
    // What goes to standard output when the transaction commits.
    void setStandardOutput(const QByteArray& bytes) { standardOutput_ = bytes; }

    // A writer's message names the path it was given; this names the user's file instead.
    QString named(const QString& message) const;
    // Writes standard output, then puts every file in place. Throws Failure naming the file
    // (or standard output) that failed; nothing has been replaced when standard output fails.
    void commit(QTextStream& out);
    // Removes every temporary file.
    void rollBack();

  private:
    struct FileKey {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        QString path; // canonical where it can be
        bool operator==(const FileKey& o) const;
    };
    static FileKey keyOf(const QString& path);
    struct Output {
        QString option, target, final;     // final: the target through its links
        std::unique_ptr<PendingFile> temp; // null when written in place
        FileKey key;
    };
    std::vector<std::pair<QString, FileKey>> inputs_;
    std::vector<Output> outputs_;
    QString standardOutputOption_;
    QByteArray standardOutput_;
};

// Writes bytes to standard output; throws Failure when they cannot all be written.
void WriteStandardOutput(QTextStream& out, const QByteArray& bytes);

} // namespace quill::cli
