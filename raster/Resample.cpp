#include "raster/Resample.h"

#include <algorithm>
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
        QImage fallback =
            src.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        SetScreenResolution(fallback);
        return fallback;
    }
    const int sw = src.width(), sh = src.height();
    // swscale reads a little past the end of a line with its SIMD filters: pad the planes.
    const int srcStride = (sw + 63) & ~31;
    const int dstStride = (newWidth + 63) & ~31;
    const std::size_t inSize = std::size_t(srcStride) * sh + 64;
    const std::size_t outSize = std::size_t(dstStride) * newHeight + 64;
    std::vector<uint8_t> in(4 * inSize), out(4 * outSize);
    // One pass splits the picture into its four planes (blue, green, red, alpha in memory
    // order); an opaque picture's alpha plane needs no filtering.
    uint8_t opaque = 0xFF;
    for (int y = 0; y < sh; ++y) {
        const uint8_t* line = src.constScanLine(y);
        uint8_t* p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = in.data() + c * inSize + std::size_t(y) * srcStride;
        for (int x = 0; x < sw; ++x, line += 4) {
            p[0][x] = line[0];
            p[1][x] = line[1];
            p[2][x] = line[2];
            p[3][x] = line[3];
            opaque &= line[3];
        }
    }
    const int channels = opaque == 0xFF ? 3 : 4;
    for (int c = 0; c < channels; ++c) {
        const uint8_t* srcSlice[4] = {in.data() + c * inSize, nullptr, nullptr, nullptr};
        const int srcStrides[4] = {srcStride, 0, 0, 0};
        uint8_t* dstSlice[4] = {out.data() + c * outSize, nullptr, nullptr, nullptr};
        const int dstStrides[4] = {dstStride, 0, 0, 0};
        sws_scale(ctx, srcSlice, srcStrides, 0, sh, dstSlice, dstStrides);
    }
    if (channels == 3)
        std::fill_n(out.data() + 3 * outSize, outSize, uint8_t(0xFF));
    for (int y = 0; y < newHeight; ++y) {
        uint8_t* line = dst.scanLine(y);
        const uint8_t* p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = out.data() + c * outSize + std::size_t(y) * dstStride;
        for (int x = 0; x < newWidth; ++x, line += 4) {
            line[0] = p[0][x];
            line[1] = p[1][x];
            line[2] = p[2][x];
            line[3] = p[3][x];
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
