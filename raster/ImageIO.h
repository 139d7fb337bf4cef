#pragma once
// Reading and writing picture files. Every write goes through AtomicFile, so a failed write never
// leaves a half-written file where the user's file was.
#include <QIODevice>
#include <QImage>
#include <QString>
#include <atomic>
#include <cstdint>

namespace quill {

constexpr qint64 kMaxPicturePixels = 256LL * 1024 * 1024; // 256 megapixels

struct LoadedPicture {
    QImage image; // Format_ARGB32
    bool hasAlpha = false;
    QString error; // empty on success; names the file and the problem
};
// `keepRunning`, when given, is polled as the file is read: clearing it stops the decoding
// (the picture is then null, with an error).
LoadedPicture LoadPicture(const QString& path, const std::atomic<bool>* keepRunning = nullptr);

// Whether a decoder's warnings tell of damaged data (a truncated or corrupt file).
bool LooksDamaged(const QStringList& warnings);
// The messages LoadPicture gives, for readers that decode in other ways.
QString DamagedPictureMessage(const QString& path, const QStringList& warnings);
QString TooLargePictureMessage(const QString& path, QSize size);
// Refuses to open a picture of `size` that the decoder gives in `decoded` when holding it (and its
// ARGB32 form) would pass `available` bytes of memory (0: unknown, never refused): better said
// than found out by the system stopping the program, with the user's work in it. The message, or
// "".
QString PictureMemoryRefusal(const QString& path, QSize size, QImage::Format decoded,
                             std::uint64_t available);
// "no such file" or "cannot be read" for a path that is not a readable file, else empty.
QString MissingPictureMessage(const QString& path);

// Writes PNG, JPEG or BMP by the file name's extension. Returns an empty string on success,
// otherwise a message naming the file and the problem.
[[nodiscard]] QString SavePicture(const QImage& image, const QString& path, int jpegQuality = 90);
[[nodiscard]] QString SavePicture(const QImage& image, const QString& path, const char* format,
                                  int jpegQuality);
// The picture in `format` (PNG, JPEG, BMP) written to an open device. Returns "" or why it
// failed: the system's reason when the device failed (a full disk: "No space left on device"),
// otherwise the writer's; the image library's own complaints go into it, not to the terminal.
[[nodiscard]] QString WritePicture(QIODevice& device, const QImage& image, const char* format,
                                   int jpegQuality);
// The picture formats that SavePicture writes, by extension (lower case, no dot).
bool IsWritablePictureExtension(const QString& suffix);

} // namespace quill
