/*
 * Builds a textured background for a result picture. ScaledTextureTile resizes the texture once by
 * a scale given in tenths. OverlayTextureImage repeats that tile from the top left over the
 * result's size and blends the result's colour channels over it into an opaque RGB32 picture.
 */
#include "raster/Texture.h"

#include "raster/Color.h"
#include "raster/Raster.h"
#include "raster/Resample.h"
#include "raster/Rounding.h"

namespace quill {

QImage ScaledTextureTile(const QImage& texture, int scale) {
    if (texture.isNull())
        return {};
    // The scale is in tenths: a texture 200 pixels wide at scale 15 becomes 300 wide, and scale 0
    // still gives one pixel.
    const int w = int(std::max(1L, Round(texture.width() * scale / 10.0)));
    const int h = int(std::max(1L, Round(texture.height() * scale / 10.0)));
    Raster tile(texture.convertToFormat(QImage::Format_RGB32));
    if (w != tile.width() || h != tile.height())
        ResampleBitmap32(tile, w, h);
    return tile.image();
}

QImage OverlayTextureImage(const QImage& result, const QImage& tile, int opacity,
                           const std::atomic<bool>* keepRunning) {
    const QImage target = result.convertToFormat(QImage::Format_ARGB32);
    const QImage texture = tile.convertToFormat(QImage::Format_ARGB32);
    QImage out(target.size(), QImage::Format_RGB32);
    if (out.isNull() || texture.isNull())
        return out;
    SetScreenResolution(out);
    const int a = std::clamp(opacity, 0, 255);
    const int tw = texture.width(), th = texture.height();
    // Rounds half away from zero symmetrically. With bg 100, fg 200 and a 128, d is 12800 and
    // (12800+127)/255 is 50, giving 150. With bg 200 and fg 100, d is -12800, the quotient is -50,
    // and the result is again 150.
    auto mix = [a](int bg, int fg) {
        const int d = (fg - bg) * a;
        return bg + (d >= 0 ? d + 127 : d - 127) / 255;
    };
    for (int y = 0; y < out.height() && (!keepRunning || *keepRunning); ++y) {
        const auto* fg = reinterpret_cast<const Color32*>(target.constScanLine(y));
        // The tile repeats through modulo on both axes, row y % th and column x % tw.
        const auto* bgRow = reinterpret_cast<const Color32*>(texture.constScanLine(y % th));
        auto* o = reinterpret_cast<Color32*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const Color32 b = bgRow[x % tw], f = fg[x];
            o[x] = MakeColor32(255, mix(RedOf32(b), RedOf32(f)), mix(GreenOf32(b), GreenOf32(f)),
                               mix(BlueOf32(b), BlueOf32(f)));
        }
    }
    return out;
}

} // namespace quill
