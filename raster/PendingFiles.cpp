#include "raster/PendingFiles.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quill {

namespace {

// A signal handler may not allocate or lock, so the paths live in a fixed table. A slot is
// free, being filled, or ready; the handler only reads ready slots. A program has a handful of
// files pending at a time; should the table ever be full, a file is still removed by its owner,
// only not by a signal handler.
constexpr int kSlots = 64;
constexpr std::size_t kPathBytes = 4096;
enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free atomics");
std::atomic<int> slotState[kSlots];
char slotPath[kSlots][kPathBytes];

int registerPath(const QByteArray& path) {
    if (std::size_t(path.size()) >= kPathBytes)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slotState[i].compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(slotPath[i], path.constData(), std::size_t(path.size()) + 1);
        slotState[i].store(kReady, std::memory_order_release);
        return i;
    }
    return -1;
}

void forget(int slot) {
    if (slot >= 0)
        slotState[slot].store(kFree, std::memory_order_release);
}

QString randomTag() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return tag;
}

} // namespace

PendingFile::~PendingFile() { remove(); }

bool PendingFile::create(const QString& target) {
    remove();
    const QFileInfo info(target);
    // A long name is cut so that the decorations still fit the 255 bytes of a file name.
    QString base = info.fileName();
    while (QFile::encodeName(base).size() > 200)
        base.chop(1);
    const QString hidden = base.startsWith('.') ? base : "." + base;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            info.absolutePath() + "/" + hidden + "." + randomTag() + QStringLiteral(".part");
        const QByteArray native = QFile::encodeName(name);
        // Registered before it exists: a signal between the two finds nothing to unlink, but
        // never a file it does not know.
        const int slot = registerPath(native);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int err = errno;
            forget(slot);
            if (err == EEXIST)
                continue;
            error_ = QString::fromLocal8Bit(std::strerror(err));
            return false;
        }
        if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(native.constData());
            forget(slot);
            error_ = file_.errorString();
            return false;
        }
        name_ = name;
        slot_ = slot;
        error_.clear();
        return true;
    }
    error_ = QStringLiteral("no free temporary name");
    return false;
}

void PendingFile::keep() {
    if (file_.isOpen())
        file_.close();
    forget(slot_);
    slot_ = -1;
    name_.clear();
}

void PendingFile::remove() {
    if (file_.isOpen())
        file_.close();
    if (!name_.isEmpty())
        ::unlink(QFile::encodeName(name_).constData());
    forget(slot_);
    slot_ = -1;
    name_.clear();
}

void RemovePendingFiles() noexcept {
    for (int i = 0; i < kSlots; ++i)
        if (slotState[i].load(std::memory_order_acquire) == kReady)
            ::unlink(slotPath[i]);
}

} // namespace quill
