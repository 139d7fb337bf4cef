/*
 * Keeps a run's outputs from overwriting its inputs or each other, and makes each file output
 * appear only when the run commits. Paths are compared by FileKey: device and inode for a file
 * that exists, otherwise the real path of its folder plus its name. Inputs are added first, so
 * that add can refuse an output that matches one. A regular-file output gets a PendingFile whose
 * name the writer fills; commit renames each written one over its target, while devices and pipes
 * are written in place and standard output is written from standardOutput_. Destroying an
 * uncommitted transaction clears outputs_, so its temporary files go.
 */
#include "app/cli/OutputTransaction.h"

#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "app/cli/CliSupport.h"
#include "raster/SaveFile.h"

namespace quill::cli {

namespace {

bool statOf(const QString& path, struct stat& st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Matching device and inode with descriptor 1 means the path is what standard output already
// writes to, such as /dev/stdout or a file the shell redirected output into.
bool isStandardOutput(const struct stat& st) {
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

// An existing file and a missing one never match; two existing ones match by identity, so two
// spellings or hard links of one file count as the same.
bool OutputTransaction::FileKey::operator==(const FileKey& o) const {
    if (exists != o.exists)
        return false;
    return exists ? device == o.device && inode == o.inode : path == o.path;
}

// For a missing file the folder is canonicalized when it exists: out/../a.png, with out present,
// keys as the folder's real path plus /a.png. A missing folder falls back to the absolute path.
OutputTransaction::FileKey OutputTransaction::keyOf(const QString& path) {
    FileKey key;
    struct stat st {};
    const QFileInfo info(path);
    if (statOf(path, st)) {
        key.exists = true;
        key.device = st.st_dev;
        key.inode = st.st_ino;
        key.path = info.canonicalFilePath();
        return key;
    }
    // A file still to be made: its folder's real path and its name.
    const QFileInfo final(FinalTarget(path));
    const QString folder = QFileInfo(final.absolutePath()).canonicalFilePath();
    key.path = (folder.isEmpty() ? final.absolutePath() : folder) + "/" + final.fileName();
    return key;
}

OutputTransaction::~OutputTransaction() { rollBack(); }

void OutputTransaction::addInput(const QString& path) {
    if (!path.isEmpty() && path != kStandardOutput)
        inputs_.emplace_back(path, keyOf(path));
}

// One standard output per transaction: a second one gets a usage error naming both options.
void OutputTransaction::addStandardOutput(const QString& option) {
    if (usesStandardOutput())
        throw UsageError(QStringLiteral("%1 and %2 both write to standard output; only one "
                                        "output may be '-'")
                             .arg(standardOutputOption_, option));
    standardOutputOption_ = option;
}

// Checks in order: '-', the same file as an input, standard output named by path, a folder, a
// device or pipe, and a second output to one file. Only then is a temporary made and its name
// returned.
QString OutputTransaction::add(const QString& option, const QString& target,
                               bool toStandardOutput) {
    if (target == kStandardOutput) {
        if (!toStandardOutput)
            throw UsageError(QStringLiteral("%1 cannot write to standard output ('-'); give a file")
                                 .arg(option));
        addStandardOutput(option);
        return kStandardOutput;
    }
    const FileKey key = keyOf(target);
    for (const auto& [input, inputKey] : inputs_)
        if (key == inputKey)
            throw UsageError(QStringLiteral("%1 %2: the output is the same file as %3, which the "
                                            "run reads; write the result to another file")
                                 .arg(option, target, input));
    struct stat st {};
    const bool exists = statOf(target, st);
    // An existing path that is standard output is treated like '-' when '-' is allowed.
    if (exists && toStandardOutput && isStandardOutput(st)) {
        addStandardOutput(option);
        return kStandardOutput;
    }
    if (exists && S_ISDIR(st.st_mode))
        throw Failure(QStringLiteral("%1: cannot be written (it is a folder)").arg(target));
    // A device, pipe or terminal cannot be replaced, only written to; several outputs may
    // share one (/dev/null).
    if (exists && !S_ISREG(st.st_mode)) {
        outputs_.push_back({option, target, target, nullptr, key});
        return target;
    }
    for (const Output& o : outputs_)
        if (o.temp && o.key == key)
            throw UsageError(QStringLiteral("%1 %2: the output is the same file as %3 %4; give "
                                            "each output a file of its own")
                                 .arg(option, target, o.option, o.target));
    Output out{option, target, FinalTarget(target), std::make_unique<PendingFile>(), key};
    // A failure to create the temporary names the target and the reason.
    if (!out.temp->create(out.final))
        throw Failure(
            QStringLiteral("%1: cannot be written (%2)").arg(target, out.temp->errorString()));
    // Only the name is kept (registered, so that a signal still removes it): the writer makes
    // the file, and an output that was never written replaces nothing.
    out.temp->file().close();
    ::unlink(QFile::encodeName(out.temp->fileName()).constData());
    // The writer gets this temporary name, not the target.
    const QString path = out.temp->fileName();
    outputs_.push_back(std::move(out));
    return path;
}

// Replaces each temporary name in a message with the target the user gave.
QString OutputTransaction::named(const QString& message) const {
    QString text = message;
    for (const Output& o : outputs_)
        if (o.temp)
            text.replace(o.temp->fileName(), o.target);
    return text;
}

// Standard output is written first. Then every target is checked for being a folder before any
// rename, so a folder target fails the commit before any file is replaced.
void OutputTransaction::commit(QTextStream& out) {
    if (usesStandardOutput())
        WriteStandardOutput(out, standardOutput_);
    for (const Output& o : outputs_)
        if (o.temp && QFileInfo(o.final).isDir())
            throw Failure(QStringLiteral("%1: cannot be replaced (it is a folder)").arg(o.target));
    for (const Output& o : outputs_) {
        if (!o.temp)
            continue;
        const QByteArray from = QFile::encodeName(o.temp->fileName());
        const QByteArray to = QFile::encodeName(QFileInfo(o.final).absoluteFilePath());
        struct stat written {};
        if (::stat(from.constData(), &written) != 0)
            continue; // never written: the target stays as it was
        // A replaced file keeps its permissions; a new one has the usual ones already.
        struct stat old {};
        if (::stat(to.constData(), &old) == 0)
            ::chmod(from.constData(), old.st_mode & 07777);
        if (std::rename(from.constData(), to.constData()) != 0)
            throw Failure(
                QStringLiteral("%1: cannot be replaced (%2)").arg(o.target, systemError()));
        o.temp->keep();
    }
    outputs_.clear();
}

// After a commit outputs_ is already empty, so the destructor's call does nothing then.
void OutputTransaction::rollBack() {
    outputs_.clear(); // each PendingFile removes its file
}

// Flushes the text stream first so earlier text comes before the bytes. With no device, the bytes
// go in as UTF-8 text; otherwise they are written raw, and a bad stream status, a short write or a
// failed flush is a Failure.
void WriteStandardOutput(QTextStream& out, const QByteArray& bytes) {
    out.flush();
    QIODevice* device = out.device();
    if (!device) {
        out << QString::fromUtf8(bytes);
        out.flush();
        return;
    }
    bool ok = out.status() == QTextStream::Ok && device->write(bytes) == bytes.size();
    // The file device keeps small writes in a buffer of its own.
    if (auto* file = qobject_cast<QFileDevice*>(device))
        ok = file->flush() && ok;
    if (!ok)
        throw Failure(
            QStringLiteral("standard output: cannot be written (%1)").arg(device->errorString()));
}

} // namespace quill::cli
