#include "raster/PngWriter.h"

#include <csetjmp>
#include <png.h>
#include <zlib.h>

namespace quill {

namespace {

struct Sink {
    QIODevice* out;
    char message[200];
    bool deviceFailed = false;
};

void writeData(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->out->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        sink->deviceFailed = true;
        png_error(png, "write failed");
    }
}

void flushData(png_structp) {}

void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    qstrncpy(sink->message, message, sizeof sink->message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool anyTranslucent(const QImage& image) {
    if (!image.hasAlphaChannel())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

// Everything libpng may jump out of, with no object that needs destroying in between.
bool encode(png_structp png, png_infop info, const QImage& image, bool alpha) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()), png_uint_32(image.dotsPerMeterY()),
                 PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // The rows as they lie in memory: B, G, R, A on this (little-endian) machine; libpng swaps
    // them to R, G, B and, for RGB, drops the fourth byte.
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    return true;
}

} // namespace

bool PngWritable(const QImage& image) {
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN &&
           (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32);
}

bool WritePng(QIODevice& out, const QImage& image, QString& error) {
    Sink sink{&out, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = QStringLiteral("not enough memory");
        return false;
    }
    png_set_write_fn(png, &sink, writeData, flushData);
    const bool ok = encode(png, info, image, anyTranslucent(image));
    png_destroy_write_struct(&png, &info);
    // A device that failed says why itself (the caller asks it); libpng's own errors are here.
    if (!ok && !sink.deviceFailed)
        error = QString::fromLatin1(sink.message);
    return ok;
}

} // namespace quill
