#include "raster/SaveFile.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "raster/TextCodec.h"

namespace quill {

namespace {
// The mode a new file gets: rw for all, less the process's mask. The mask can only be read by
// setting it, so it is read once (files are written from several threads at a time, and a
// second reader between the two calls would take the 0 as the mask and keep it).
mode_t newFileMode() {
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return 0666 & ~mask;
}
} // namespace

QString FinalTarget(const QString& path) {
    QString target = path;
    for (int hops = 0; hops < 32; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

AtomicFile::AtomicFile(const QString& path) : given_(path), path_(FinalTarget(path)) {}

QString WriteFailureReason(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file || !file->isOpen())
        return device.errorString();
    file->unsetError();
    // What is still buffered, or else one more byte, meets the same full disk.
    if (file->flush() && file->write("", 1) == 1)
        file->flush();
    if (file->error() == QFileDevice::NoError)
        return QStringLiteral("the data did not all reach the file");
    return file->errorString();
}

QString AtomicFile::errorString() const {
    if (!error_.isEmpty())
        return error_;
    if (!file_)
        return QString();
    // A device written in place keeps what it got: no probing byte goes there.
    return inPlace_ ? file_->errorString() : WriteFailureReason(*file_);
}

AtomicFile::~AtomicFile() = default; // the PendingFile removes an uncommitted file

bool AtomicFile::open() {
    const QFileInfo info(path_);
    if (info.isDir()) {
        error_ = QStringLiteral("it is a folder");
        return false;
    }
    // The path as given: stat() follows every link, /dev/stdout's to a pipe too.
    struct stat st {};
    if (::stat(QFile::encodeName(given_).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        inPlace_ = std::make_unique<QFile>(given_);
        if (!inPlace_->open(QIODevice::WriteOnly)) {
            error_ = inPlace_->errorString();
            return false;
        }
        file_ = inPlace_.get();
        return true;
    }
    temp_ = std::make_unique<PendingFile>();
    if (!temp_->create(info.absoluteFilePath())) {
        error_ = temp_->errorString();
        return false;
    }
    file_ = &temp_->file();
    struct stat old {};
    const bool replaces = ::stat(QFile::encodeName(path_).constData(), &old) == 0;
    ::fchmod(file_->handle(), replaces ? old.st_mode & 07777 : newFileMode());
    return true;
}

bool AtomicFile::commit(Durability durability) {
    if (!file_ || !file_->isOpen()) {
        error_ = QStringLiteral("the file is not open");
        return false;
    }
    if (!file_->flush()) {
        error_ = inPlace_ ? file_->errorString() : WriteFailureReason(*file_);
        return false;
    }
    // A device, pipe or terminal takes no fdatasync; its data are gone once written.
    if (durability == Durability::Sync && !inPlace_ && fdatasync(file_->handle()) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (inPlace_) {
        inPlace_->close();
        if (inPlace_->error() != QFileDevice::NoError) {
            error_ = inPlace_->errorString();
            return false;
        }
        return true;
    }
    const QByteArray from = QFile::encodeName(temp_->fileName());
    const QByteArray to = QFile::encodeName(QFileInfo(path_).absoluteFilePath());
    file_->close();
    if (std::rename(from.constData(), to.constData()) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temp_->keep();
    return true;
}

QString SaveFileAtomically(const QString& path, const QByteArray& bytes, Durability durability) {
    AtomicFile file(path);
    if (!file.open() || file.device().write(bytes) != bytes.size() || !file.commit(durability))
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    return {};
}

QString SaveLinesAtomically(const QString& path, const QStringList& lines, Durability durability) {
    AtomicFile file(path);
    if (!file.open())
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    constexpr qsizetype kChunk = 64 * 1024;
    QByteArray chunk;
    chunk.reserve(kChunk + 1024);
    bool ok = true;
    for (qsizetype i = 0; i < lines.size() && ok; ++i) {
        AppendEncodedLine(chunk, lines[i]);
        if (chunk.size() >= kChunk || i + 1 == lines.size()) {
            ok = file.device().write(chunk) == chunk.size();
            chunk.resize(0);
        }
    }
    if (!ok || !file.commit(durability))
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    return {};
}

} // namespace quill
