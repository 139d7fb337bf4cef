#include "raster/ImageIO.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <zlib.h>

#include "raster/Formatting.h"
#include "raster/HugePages.h"
#include "raster/PngWriter.h"
#include "raster/Raster.h"
#include "raster/SaveFile.h"

namespace quill {

namespace {
// Decoders report damaged data (a truncated JPEG, say) only as warnings while still returning a
// picture; collect them during a read so that such a file is refused instead of shown half grey.
// The handler is process-wide, but only the reading thread's messages are the picture's: a run on
// a worker thread and the window's thread may both be busy while a picture is read.
thread_local QStringList* capturedWarnings = nullptr;
std::atomic<QtMessageHandler> previousHandler{nullptr};

void captureHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (capturedWarnings && (type == QtWarningMsg || type == QtInfoMsg)) {
        capturedWarnings->append(msg);
        return;
    }
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, ctx, msg);
}

// This thread's warnings go to `warnings` while it lives. One at a time: the handler is the
// process's.
class WarningCapture {
  public:
    explicit WarningCapture(QStringList& warnings) : lock_(&mutex()) {
        capturedWarnings = &warnings;
        previousHandler = qInstallMessageHandler(captureHandler);
    }
    ~WarningCapture() {
        qInstallMessageHandler(previousHandler);
        capturedWarnings = nullptr;
    }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

  private:
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    QMutexLocker<QMutex> lock_;
};

} // namespace

bool LooksDamaged(const QStringList& warnings) {
    for (const QString& w : warnings) {
        // Stray bytes between segments (some cameras write them before the end marker) are
        // reported as "corrupt" data, yet the picture is whole.
        if (w.contains("extraneous bytes before marker", Qt::CaseInsensitive))
            continue;
        if (w.contains("Premature end", Qt::CaseInsensitive) ||
            w.contains("Corrupt", Qt::CaseInsensitive) ||
            w.contains("truncat", Qt::CaseInsensitive) ||
            w.contains("libpng error", Qt::CaseInsensitive) ||
            w.contains("CRC error", Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {
// The fields of a BMP header that the checks below need; nullopt for anything else.
struct BmpHeader {
    quint32 dataOffset, headerSize, compression;
    qint64 width, height, bits;
};
std::optional<BmpHeader> readBmpHeader(QFile& file) {
    const QByteArray h = file.read(34);
    if (h.size() < 34 || !h.startsWith("BM"))
        return std::nullopt;
    return BmpHeader{qFromLittleEndian<quint32>(h.constData() + 10),
                     qFromLittleEndian<quint32>(h.constData() + 14),
                     qFromLittleEndian<quint32>(h.constData() + 30),
                     qFromLittleEndian<qint32>(h.constData() + 18),
                     qAbs(qint64(qFromLittleEndian<qint32>(h.constData() + 22))),
                     qFromLittleEndian<quint16>(h.constData() + 28)};
}

// The BMP reader refuses huge headers without saying why; the size is read here to say it.
QSize bmpClaimedSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<BmpHeader> h = readBmpHeader(file);
    if (!h || h->headerSize < 40 || h->width <= 0 || h->height <= 0 || h->width > INT32_MAX ||
        h->height > INT32_MAX)
        return {};
    return QSize(int(h->width), int(h->height));
}

// The BMP reader fills the rows that a cut-off file lacks with black and reports success, so an
// uncompressed BMP is measured against the rows its header promises. The last row may lack its
// padding; compressed and OS/2 bitmaps are left to the reader.
bool bmpIsShort(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<BmpHeader> h = readBmpHeader(file);
    if (!h)
        return false;
    const bool uncompressed = h->compression == 0 || h->compression == 3 || h->compression == 6;
    if (h->headerSize < 40 || !uncompressed || h->width <= 0 || h->height == 0 || h->bits == 0)
        return false;
    const qint64 rowBytes = (h->width * h->bits + 31) / 32 * 4;
    const qint64 needed = h->dataOffset + rowBytes * (h->height - 1) + (h->width * h->bits + 7) / 8;
    return file.size() < needed;
}

// The GIF reader also returns a picture for a cut-off file, its missing rows made up, and warns
// of nothing; so the file's blocks are walked here. A file whose last block is whole is taken as
// complete even without its end marker (0x3B): every image in it has all its data.
bool gifIsShort(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const uchar* p = size >= 13 ? file.map(0, size) : nullptr;
    if (!p || (memcmp(p, "GIF87a", 6) != 0 && memcmp(p, "GIF89a", 6) != 0))
        return false;
    const auto colourTableBytes = [](uchar flags) {
        return flags & 0x80 ? qint64(3) << ((flags & 7) + 1) : 0;
    };
    qint64 pos = 13 + colourTableBytes(p[10]);
    // Data sub-blocks: a length byte and that many bytes, until a length of 0.
    const auto skipSubBlocks = [&] {
        while (pos < size) {
            const uchar length = p[pos++];
            if (length == 0)
                return true;
            pos += length;
        }
        return false;
    };
    bool sawImage = false;
    while (pos < size) {
        const uchar introducer = p[pos++];
        if (introducer == 0x3B) // the end marker
            return false;
        if (introducer == 0x21) { // an extension: its label, then sub-blocks
            if (++pos > size || !skipSubBlocks())
                return true;
        } else if (introducer == 0x2C) { // an image: descriptor, colours, code size, sub-blocks
            if (pos + 9 > size)
                return true;
            pos += 9 + colourTableBytes(p[pos + 8]);
            if (++pos > size || !skipSubBlocks())
                return true;
            sawImage = true;
        } else {
            return false; // not a block: left to the reader
        }
    }
    return !sawImage;
}

// A cut-off or damaged PNG makes the PNG library print its own complaint on the terminal before
// the reader gives up with "Unable to read image data". So the chunks are walked here first and
// such a file gets our message alone: every chunk must lie whole in the file with a right
// checksum (the library refuses a wrong one too, in any chunk) up to the end chunk; bytes after
// that are ignored, as the library ignores them. Empty when the chunks are whole or the file is
// not a PNG.
QString pngDamage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    const uchar* p = size >= 8 ? file.map(0, size) : nullptr;
    if (!p || memcmp(p, "\x89PNG\r\n\x1A\n", 8) != 0)
        return {};
    for (qint64 pos = 8; pos + 12 <= size;) {
        const quint32 length = qFromBigEndian<quint32>(p + pos);
        const uchar* type = p + pos + 4;
        const bool named = std::all_of(
            type, type + 4, [](uchar c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
        const QString chunk =
            named ? QStringLiteral("the %1 chunk")
                        .arg(QLatin1StringView(reinterpret_cast<const char*>(type), 4))
                  : QStringLiteral("a chunk");
        if (length > 0x7FFFFFFFu)
            return QStringLiteral("%1 claims a length beyond the format's").arg(chunk);
        if (pos + 12 + qint64(length) > size)
            break;
        const quint32 stored = qFromBigEndian<quint32>(type + 4 + length);
        if (quint32(crc32(0, type, uInt(length) + 4)) != stored)
            return QStringLiteral("the checksum of %1 is wrong").arg(chunk);
        if (memcmp(type, "IEND", 4) == 0)
            return {};
        pos += 12 + qint64(length);
    }
    return QStringLiteral("the file ends in the middle of the PNG data");
}

// The picture file as the decoders read it, failing every read once `keepRunning` is cleared:
// a large picture takes seconds to decode, and the decoders read a few kilobytes at a time.
class StoppableFile : public QFile {
  public:
    StoppableFile(const QString& path, const std::atomic<bool>& keepRunning)
        : QFile(path), keepRunning_(keepRunning) {}

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!keepRunning_) {
            setErrorString(QStringLiteral("stopped"));
            return -1;
        }
        return QFile::readData(data, maxSize);
    }

  private:
    const std::atomic<bool>& keepRunning_;
};

QString firstDamage(const QStringList& warnings) {
    for (const QString& w : warnings)
        if (!w.trimmed().isEmpty())
            return w.trimmed();
    return QStringLiteral("damaged data");
}
} // namespace

QString DamagedPictureMessage(const QString& path, const QStringList& warnings) {
    return QStringLiteral("%1: the picture data is incomplete or damaged (%2)")
        .arg(path, firstDamage(warnings));
}

QString TooLargePictureMessage(const QString& path, QSize size) {
    return QStringLiteral("%1: the picture is %2 x %3 pixels, more than the limit of "
                          "256 megapixels")
        .arg(path)
        .arg(size.width())
        .arg(size.height());
}

QString PictureMemoryRefusal(const QString& path, QSize size, QImage::Format decoded,
                             std::uint64_t available) {
    const std::uint64_t pixels =
        std::uint64_t(std::max(0, size.width())) * std::uint64_t(std::max(0, size.height()));
    // A 32-bit picture becomes ARGB32 in place; any other is converted into a new one.
    const int bits = QImage::toPixelFormat(decoded).bitsPerPixel();
    const std::uint64_t decodedBytes = bits == 32 ? 0 : (pixels * std::uint64_t(bits) + 7) / 8;
    const std::uint64_t needed = pixels * 4 + decodedBytes + kProgramBaseMemory;
    if (available == 0 || needed <= available)
        return {};
    return QStringLiteral("%1: the picture is %2 x %3 pixels and needs about %4 MB of memory to "
                          "open; %5 MB are available")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(qulonglong(MegabytesUp(needed)))
        .arg(qulonglong(available >> 20));
}

QString MissingPictureMessage(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1: no such file").arg(path);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("%1: cannot be read").arg(path);
    return {};
}

LoadedPicture LoadPicture(const QString& path, const std::atomic<bool>* keepRunning) {
    LoadedPicture out;
    out.error = MissingPictureMessage(path);
    if (!out.error.isEmpty())
        return out;
    QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 64);
    // Warnings come from the header parse as well as from decoding: capture both.
    QStringList warnings;
    const WarningCapture capture(warnings);
    std::optional<StoppableFile> stoppable; // outlives the reader that reads it
    QImageReader reader;
    if (keepRunning) {
        stoppable.emplace(path, *keepRunning);
        if (!stoppable->open(QIODevice::ReadOnly)) {
            out.error = MissingPictureMessage(path);
            if (out.error.isEmpty())
                out.error =
                    QStringLiteral("%1: cannot be read (%2)").arg(path, stoppable->errorString());
            return out;
        }
        reader.setDevice(&*stoppable);
    } else {
        reader.setFileName(path);
    }
    reader.setDecideFormatFromContent(true);
    const bool readable = reader.canRead();
    // Before the reader parses the header: a header cut short is damage too.
    if (readable && reader.format() == "png") {
        if (const QString damage = pngDamage(path); !damage.isEmpty()) {
            out.error = DamagedPictureMessage(path, {damage});
            return out;
        }
    }
    QSize size = readable ? reader.size() : QSize();
    if (!size.isValid())
        size = bmpClaimedSize(path);
    const bool tooLarge =
        size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels;
    if (!readable && !tooLarge) {
        out.error = QStringLiteral("%1: not a picture in a format this program reads").arg(path);
        return out;
    }
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        out.error = TooLargePictureMessage(path, size);
        return out;
    }
    if (size.isValid()) {
        out.error = PictureMemoryRefusal(path, size, reader.imageFormat(), AvailableMemory());
        if (!out.error.isEmpty())
            return out;
    }
    if (reader.format() == "bmp" && bmpIsShort(path)) {
        out.error = QStringLiteral("%1: the picture data is incomplete (the file ends before "
                                   "the %2 x %3 pixels its header announces)")
                        .arg(path)
                        .arg(size.width())
                        .arg(size.height());
        return out;
    }
    if (reader.format() == "gif" && gifIsShort(path)) {
        out.error = DamagedPictureMessage(
            path, {QStringLiteral("the file ends in the middle of the GIF data")});
        return out;
    }
    // The decoder fills a picture of the right size and format when it is given one: a large
    // one then lies in memory advised for huge pages, and becomes ARGB32 in place below.
    QImage image;
    if (size.isValid() && qint64(size.width()) * size.height() * 4 >= qint64(kLargeBufferBytes)) {
        image = QImage(size, reader.imageFormat());
        if (!image.isNull())
            AdviseHugePages(image.bits(), std::size_t(image.sizeInBytes()));
    }
    if (!reader.read(&image) || image.isNull()) {
        out.error =
            QStringLiteral("%1: cannot be read as a picture (%2)").arg(path, reader.errorString());
        return out;
    }
    if (LooksDamaged(warnings)) {
        out.error = DamagedPictureMessage(path, warnings);
        return out;
    }
    out.hasAlpha = image.hasAlphaChannel();
    image.convertTo(QImage::Format_ARGB32);
    out.image = std::move(image);
    SetScreenResolution(out.image);
    return out;
}

bool IsWritablePictureExtension(const QString& suffix) {
    const QString s = suffix.toLower();
    return s == "png" || s == "jpg" || s == "jpeg" || s == "bmp";
}

QString SavePicture(const QImage& image, const QString& path, int jpegQuality) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!IsWritablePictureExtension(suffix))
        return QStringLiteral("%1: unknown picture type \"%2\" (use .png, .jpg, .jpeg or .bmp)")
            .arg(path, suffix);
    const char* format = suffix == "png" ? "PNG" : suffix == "bmp" ? "BMP" : "JPEG";
    return SavePicture(image, path, format, jpegQuality);
}

namespace {
void put16(char* at, quint16 v) { qToLittleEndian(v, at); }
void put32(char* at, quint32 v) { qToLittleEndian(v, at); }

// A 32-bit picture as a 24-bit BMP (bottom-up, rows padded to 4 bytes): the bytes the
// toolkit's writer gives, written a band of rows at a time instead of from a converted copy of
// the whole picture.
bool writeBmp24(QIODevice& out, const QImage& image) {
    const int w = image.width(), h = image.height();
    const qint64 rowBytes = (qint64(w) * 3 + 3) & ~qint64(3);
    const qint64 dataBytes = rowBytes * h;
    char header[54] = {'B', 'M'};
    put32(header + 2, quint32(54 + dataBytes));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, quint32(w));
    put32(header + 22, quint32(h));
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, quint32(dataBytes));
    put32(header + 38, quint32(image.dotsPerMeterX()));
    put32(header + 42, quint32(image.dotsPerMeterY()));
    if (out.write(header, 54) != 54)
        return false;
    const int band = int(std::max<qint64>(1, (256 * 1024) / rowBytes));
    QByteArray buffer(qsizetype(rowBytes) * band, '\0');
    for (int y = h - 1; y >= 0;) {
        qsizetype used = 0;
        for (int i = 0; i < band && y >= 0; ++i, --y) {
            const uchar* from = image.constScanLine(y);
            char* to = buffer.data() + used;
            for (int x = 0; x < w; ++x, from += 4, to += 3) {
                to[0] = char(from[0]);
                to[1] = char(from[1]);
                to[2] = char(from[2]);
            }
            std::fill(to, buffer.data() + used + rowBytes, '\0');
            used += rowBytes;
        }
        if (out.write(buffer.constData(), used) != used)
            return false;
    }
    return true;
}
} // namespace

QString WritePicture(QIODevice& device, const QImage& image, const char* format, int jpegQuality) {
    const bool bits32 =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    // The system's reason comes first: a full disk is what the user can do something about.
    auto failure = [&device](const QString& writersReason) -> QString {
        const auto* file = qobject_cast<const QFileDevice*>(&device);
        if (writersReason.isEmpty() || (file && file->error() != QFileDevice::NoError))
            return WriteFailureReason(device);
        return writersReason;
    };
    if (qstrcmp(format, "BMP") == 0 && bits32)
        return writeBmp24(device, image) ? QString() : failure({});
    if (qstrcmp(format, "PNG") == 0 && PngWritable(image)) {
        QString error;
        return WritePng(device, image, error) ? QString() : failure(error);
    }
    QImageWriter writer(&device, format);
    if (qstrcmp(format, "JPEG") == 0)
        writer.setQuality(jpegQuality);
    // BMP and JPEG drop the alpha: their writers take a 32-bit picture as it is (the alpha is not
    // read), which spares a full-size copy; other formats are converted first.
    const bool asIs = qstrcmp(format, "PNG") == 0 || bits32;
    const QImage out = asIs ? image : image.convertToFormat(QImage::Format_RGB32);
    // The image library reports its trouble as warnings: they belong in this message, not on
    // the terminal beside it.
    QStringList warnings;
    bool written = false;
    {
        const WarningCapture capture(warnings);
        written = writer.write(out);
    }
    if (written)
        return {};
    QString reason =
        writer.error() == QImageWriter::UnknownError ? QString() : writer.errorString();
    if (reason.isEmpty() && !warnings.isEmpty())
        reason = warnings.first().trimmed();
    return failure(reason);
}

QString SavePicture(const QImage& image, const QString& path, const char* format, int jpegQuality) {
    if (image.isNull())
        return QStringLiteral("%1: there is no picture to save").arg(path);
    AtomicFile file(path);
    if (!file.open())
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    QString reason = WritePicture(file.device(), image, format, jpegQuality);
    if (reason.isEmpty() && !file.commit())
        reason = file.errorString();
    if (!reason.isEmpty())
        return QStringLiteral("%1: cannot be written (%2)").arg(path, reason);
    return {};
}

} // namespace quill
