#include "persist/StoredFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What a file that is not a regular file is, in words.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

QString tooLarge(qint64 maxSize) {
    return QStringLiteral("it is larger than %1 MB, far more than such a file holds")
        .arg(maxSize >> 20);
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

StoredFileRead ReadStoredFile(const QString& path, qint64 maxSize) {
    StoredFileRead result;
    // A file built into the program (":/..."): in memory, of the size it was built with.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        result.exists = resource.exists();
        if (result.exists && resource.open(QIODevice::ReadOnly))
            result.bytes = resource.readAll();
        else if (result.exists)
            result.problem = resource.errorString();
        return result;
    }
    // Non-blocking: opening a pipe that no one writes to would otherwise wait for ever. The kind
    // of file is then checked on what was opened, not on the name, which may change meanwhile.
    const Descriptor file{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        result.exists = error != ENOENT && error != ENOTDIR;
        if (result.exists)
            result.problem = systemReason(error);
        return result;
    }
    result.exists = true;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        result.problem = systemReason(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.problem = kindOf(st.st_mode);
        return result;
    }
    if (st.st_size > maxSize) {
        result.problem = tooLarge(maxSize);
        return result;
    }
    // The size can be wrong (a file still growing, a file of the system's that reports 0), so
    // the cap holds for what is actually read.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (true) {
        if (total == bytes.size()) {
            if (total > maxSize) {
                result.problem = tooLarge(maxSize);
                return result;
            }
            bytes.resize(qsizetype(std::min<qint64>(total * 2 + 4096, maxSize + 1)));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.problem = systemReason(errno);
            return result;
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxSize) {
        result.problem = tooLarge(maxSize);
        return result;
    }
    bytes.truncate(qsizetype(total));
    result.bytes = std::move(bytes);
    return result;
}

QString StoredFileWriteProblem(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? QString() : systemReason(errno);
    return S_ISREG(st.st_mode) ? QString() : kindOf(st.st_mode);
}

} // namespace quill
