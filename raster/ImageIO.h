#pragma once
// Reading and writing picture files. Every write goes through AtomicFile, so a failed write never
// leaves a half-written file where the user's file was.
#include <QImage>
#include <QString>

namespace quill {

constexpr qint64 kMaxPicturePixels = 256LL * 1024 * 1024; // 256 megapixels

struct LoadedPicture {
    QImage image; // Format_ARGB32
    bool hasAlpha = false;
    QString error; // empty on success; names the file and the problem
};
LoadedPicture LoadPicture(const QString& path);

// Whether a decoder's warnings tell of damaged data (a truncated or corrupt file).
bool LooksDamaged(const QStringList& warnings);
// The messages LoadPicture gives, for readers that decode in other ways.
QString DamagedPictureMessage(const QString& path, const QStringList& warnings);
QString TooLargePictureMessage(const QString& path, QSize size);
// "no such file" or "cannot be read" for a path that is not a readable file, else empty.
QString MissingPictureMessage(const QString& path);

// Writes PNG, JPEG or BMP by the file name's extension. Returns an empty string on success,
// otherwise a message naming the file and the problem.
[[nodiscard]] QString SavePicture(const QImage& image, const QString& path, int jpegQuality = 90);
[[nodiscard]] QString SavePicture(const QImage& image, const QString& path, const char* format, int jpegQuality);
// The picture formats that SavePicture writes, by extension (lower case, no dot).
bool IsWritablePictureExtension(const QString& suffix);

} // namespace quill
