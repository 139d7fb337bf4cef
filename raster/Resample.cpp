#include "raster/Resample.h"

#include <vector>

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
    // Each of the four channels is resampled as a plane of its own: swscale would otherwise
    // carry packed RGB through YUV, which shifts colours. The Lanczos filter takes 3 taps.
    const int flags = filter == ResampleFilter::Lanczos3 ? SWS_LANCZOS : SWS_BILINEAR;
    SwsContext* ctx = sws_getContext(src.width(), src.height(), AV_PIX_FMT_GRAY8, newWidth,
                                     newHeight, AV_PIX_FMT_GRAY8, flags, nullptr, nullptr, nullptr);
    if (!ctx) {
        QImage fallback = src.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
        SetScreenResolution(fallback);
        return fallback;
    }
    const int sw = src.width(), sh = src.height();
    // swscale reads a little past the end of a line with its SIMD filters: pad the planes.
    const int srcStride = (sw + 63) & ~31;
    const int dstStride = (newWidth + 63) & ~31;
    std::vector<uint8_t> inPlane(std::size_t(srcStride) * sh + 64);
    std::vector<uint8_t> outPlane(std::size_t(dstStride) * newHeight + 64);
    for (int channel = 0; channel < 4; ++channel) {
        for (int y = 0; y < sh; ++y) {
            const uint8_t* line = src.constScanLine(y) + channel;
            uint8_t* plane = inPlane.data() + std::size_t(y) * srcStride;
            for (int x = 0; x < sw; ++x)
                plane[x] = line[4 * x];
        }
        const uint8_t* srcSlice[4] = {inPlane.data(), nullptr, nullptr, nullptr};
        const int srcStrides[4] = {srcStride, 0, 0, 0};
        uint8_t* dstSlice[4] = {outPlane.data(), nullptr, nullptr, nullptr};
        const int dstStrides[4] = {dstStride, 0, 0, 0};
        sws_scale(ctx, srcSlice, srcStrides, 0, sh, dstSlice, dstStrides);
        for (int y = 0; y < newHeight; ++y) {
            uint8_t* line = dst.scanLine(y) + channel;
            const uint8_t* plane = outPlane.data() + std::size_t(y) * dstStride;
            for (int x = 0; x < newWidth; ++x)
                line[4 * x] = plane[x];
        }
    }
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
