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
// The file a path names, through symbolic links (a link to a missing file: the file it names).
QString finalTarget(const QString& path) {
    QString target = path;
    for (int hops = 0; hops < 32; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

// The mode a new file gets: rw for all, less the process's mask. The mask can only be read by
// setting it, so it is read once (files are written from several threads at a time, and a
// second reader between the two calls would take the 0 as the mask and keep it).
QFileDevice::Permissions newFilePermissions() {
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & S_IRUSR)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP)
        p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        p |= QFileDevice::WriteGroup;
    if (mode & S_IROTH)
        p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH)
        p |= QFileDevice::WriteOther;
    return p;
}
} // namespace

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

AtomicFile::AtomicFile(const QString& path) : path_(finalTarget(path)) {}

QString AtomicFile::errorString() const {
    if (!error_.isEmpty())
        return error_;
    return temp_ ? WriteFailureReason(*temp_) : QString();
}

AtomicFile::~AtomicFile() = default; // QTemporaryFile removes an uncommitted file

bool AtomicFile::open() {
    const QFileInfo info(path_);
    if (info.isDir()) {
        error_ = QStringLiteral("it is a folder");
        return false;
    }
    temp_ = std::make_unique<QTemporaryFile>(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temp_->open()) {
        error_ = temp_->errorString();
        return false;
    }
    const QFileDevice::Permissions keep =
        info.exists() ? QFile::permissions(path_) : newFilePermissions();
    temp_->setPermissions(keep);
    return true;
}

bool AtomicFile::commit(Durability durability) {
    if (!temp_ || !temp_->isOpen()) {
        error_ = QStringLiteral("the file is not open");
        return false;
    }
    if (!temp_->flush()) {
        error_ = WriteFailureReason(*temp_);
        return false;
    }
    if (durability == Durability::Sync && fdatasync(temp_->handle()) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const QByteArray from = QFile::encodeName(temp_->fileName());
    const QByteArray to = QFile::encodeName(QFileInfo(path_).absoluteFilePath());
    temp_->close();
    if (std::rename(from.constData(), to.constData()) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temp_->setAutoRemove(false);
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
