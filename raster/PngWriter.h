#pragma once
// PNG files written through libpng with settings chosen for speed: the toolkit's writer
// compresses at zlib's default level and tries every row filter, which made a PNG result take
// three times as long as the same result saved as BMP. Here each row is filtered against the
// row above ("up") and compressed as runs (zlib's RLE strategy): several times faster, and the
// files of mosaics and of photographs stay within a few percent of the toolkit's size.
#include <QIODevice>
#include <QImage>

namespace quill {

// Whether WritePng takes this picture (32-bit ARGB or RGB); others go through the toolkit.
bool PngWritable(const QImage& image);
// Writes `image` to `out` as an 8-bit RGB PNG, or RGBA when it has any pixel that is not
// opaque, with its resolution. False on failure: libpng's own errors are in `error`; when `out`
// failed, `error` stays empty and the device says why.
bool WritePng(QIODevice& out, const QImage& image, QString& error);

} // namespace quill
