#include "raster/Imaging.h"

#include <array>
#include <cstdint>

#include "raster/Color.h"
#include "raster/Rounding.h"

namespace quill {

int BrightnessPercent(int b) { return int(Round(b * b * -0.0041 + b * 1.3022)); }
int ContrastPercent(int c) { return int(Round(c * c * -0.0014 + c * 1.1389)); }

namespace {
int clampByte(double v) { return int(std::clamp<long>(Round(v), 0, 255)); }
} // namespace

void AdjustBrightnessContrastSaturation(QImage& image, int brightness, int contrast,
                                        int saturation) {
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const int p = std::clamp(BrightnessPercent(brightness), -100, 100);
    const int q = std::clamp(ContrastPercent(contrast), -100, 100);
    const double k = q <= 0 ? (100.0 + q) / 100.0 : 100.0 / std::max(1, 100 - q);
    std::array<std::uint8_t, 256> lut{};
    for (int v = 0; v < 256; ++v) {
        const int bright = clampByte(v + p * 255.0 / 100.0);
        lut[v] = std::uint8_t(clampByte(128.0 + (bright - 128) * k));
    }
    const double sat = (100.0 + std::max(-100, saturation)) / 100.0;
    const bool doSat = saturation != 0;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<Color32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Color32 c = line[x];
            int r = lut[RedOf32(c)], g = lut[GreenOf32(c)], b = lut[BlueOf32(c)];
            if (doSat) {
                const int lum = (r * 61 + g * 174 + b * 21) >> 8;
                r = clampByte(lum + (r - lum) * sat);
                g = clampByte(lum + (g - lum) * sat);
                b = clampByte(lum + (b - lum) * sat);
            }
            line[x] = MakeColor32(AlphaOf32(c), r, g, b);
        }
    }
}

} // namespace quill
