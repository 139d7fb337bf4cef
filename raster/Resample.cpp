#include "raster/Resample.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace quill {

QImage ResampleImage(const QImage& source, int newWidth, int newHeight, ResampleFilter filter) {
    newWidth = std::max(1, newWidth);
    newHeight = std::max(1, newHeight);
    QImage src = source.convertToFormat(QImage::Format_ARGB32);
    if (src.isNull())
        return {};
    if (src.width() == newWidth && src.height() == newHeight)
        return src;
    QImage dst(newWidth, newHeight, QImage::Format_ARGB32);
    if (dst.isNull())
        return {};
    SetScreenResolution(dst);
    // ARGB32 in memory on a little-endian machine is B, G, R, A: swscale's BGRA. The Lanczos
    // filter takes 3 taps by default.
    const int flags = (filter == ResampleFilter::Lanczos3 ? SWS_LANCZOS : SWS_BILINEAR) |
                      SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
    SwsContext* ctx = sws_getContext(src.width(), src.height(), AV_PIX_FMT_BGRA, newWidth,
                                     newHeight, AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
    if (!ctx) {
        QImage fallback = src.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
        SetScreenResolution(fallback);
        return fallback;
    }
    const uint8_t* srcSlice[4] = {src.constBits(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {int(src.bytesPerLine()), 0, 0, 0};
    uint8_t* dstSlice[4] = {dst.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(dst.bytesPerLine()), 0, 0, 0};
    sws_scale(ctx, srcSlice, srcStride, 0, src.height(), dstSlice, dstStride);
    sws_freeContext(ctx);
    return dst;
}

void ResampleBitmap32(Raster& raster, int newWidth, int newHeight) {
    GlyphFont keep = raster.font;
    raster.setImage(ResampleImage(raster.image(), newWidth, newHeight, ResampleFilter::Lanczos3));
    raster.font = keep;
}

void ResampleBitmap(QImage& picture, int newWidth, int newHeight) {
    QImage out = ResampleImage(picture, newWidth, newHeight, ResampleFilter::Lanczos3);
    picture = out.convertToFormat(QImage::Format_RGB32);
}

} // namespace quill
