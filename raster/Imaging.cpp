/*
 * Colour operations that rewrite a picture's pixels in place. Each public operation returns at
 * once on a null picture, brings it to a 32-bit layout with ensure32, then walks every row as
 * Color32 values, changing red, green and blue and keeping each pixel's alpha. Brightness and
 * contrast are folded into one 256-entry table per call, so the per-pixel work is table lookups,
 * plus a pull toward the pixel's intensity when saturation is not zero.
 */
#include "raster/Imaging.h"

#include <array>
#include <cstdint>

#include "raster/Color.h"
#include "raster/Rounding.h"

namespace quill {

namespace {
bool everyAlpha255(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const Color32*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (AlphaOf32(row[x]) != 255)
                return false;
    }
    return true;
}
} // namespace

QImage OpaquePicture(const QImage& picture) {
    // The scan stops at the first alpha below 255; only an ARGB32 input can come back shared, so
    // an RGB32 one is always converted.
    if (picture.format() == QImage::Format_ARGB32 && everyAlpha255(picture))
        return picture;
    QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    opaque.convertTo(QImage::Format_ARGB32); // in place: RGB32 keeps 255 in the alpha byte
    return opaque;
}

// Slider 100 gives 100*100*-0.0041 + 100*1.3022 = 89.22, so 89 %; contrast 100 gives 99.89, so 100
// %.
int BrightnessPercent(int b) { return int(Round(b * b * -0.0041 + b * 1.3022)); }
int ContrastPercent(int c) { return int(Round(c * c * -0.0014 + c * 1.1389)); }

namespace {
// The formulas overshoot the byte range (100 % brightness on 200 gives 455), so the rounded value
// is clamped to 0..255.
int clampByte(double v) { return int(std::clamp<long>(Round(v), 0, 255)); }

// The contrast factor of a percentage: flat grey at -100 %, a threshold at 100 %.
double contrastFactor(int percent) {
    const int q = std::clamp(percent, -100, 100);
    // At q = 100, max(1, ...) keeps the divisor from being 0 and gives k = 100: values from 130 up
    // clamp to 255, values up to 126 clamp to 0.
    return q <= 0 ? (100.0 + q) / 100.0 : 100.0 / std::max(1, 100 - q);
}

// RGB32 is kept as it is, which avoids a copy; any other format is converted, because the loops
// read each row as Color32.
void ensure32(QImage& image) {
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
}

// Applies one table to red, green and blue of every pixel.
void applyLut(QImage& image, const std::array<std::uint8_t, 256>& lut) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<Color32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Color32 c = line[x];
            line[x] =
                MakeColor32(AlphaOf32(c), lut[RedOf32(c)], lut[GreenOf32(c)], lut[BlueOf32(c)]);
        }
    }
}
} // namespace

void AdjustBrightnessContrastSaturation(QImage& image, int brightness, int contrast,
                                        int saturation) {
    if (image.isNull())
        return;
    ensure32(image);
    const int p = std::clamp(BrightnessPercent(brightness), -100, 100);
    const double k = contrastFactor(ContrastPercent(contrast));
    std::array<std::uint8_t, 256> lut{};
    // Brightness, then contrast, in one table: with p = 20 and k = 2, v = 100 becomes 151, then
    // 128 + 23 * 2 = 174.
    for (int v = 0; v < 256; ++v) {
        const int bright = clampByte(v + p * 255.0 / 100.0);
        lut[v] = std::uint8_t(clampByte(128.0 + (bright - 128) * k));
    }
    // Values below -100 act as -100 (factor 0, grey); there is no upper bound.
    const double sat = (100.0 + std::max(-100, saturation)) / 100.0;
    const bool doSat = saturation != 0;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<Color32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Color32 c = line[x];
            int r = lut[RedOf32(c)], g = lut[GreenOf32(c)], b = lut[BlueOf32(c)];
            if (doSat) {
                // The intensity is taken from the values already passed through the table, so
                // saturation works on the brightened and contrasted colour.
                const int lum = Intensity(r, g, b);
                r = clampByte(lum + (r - lum) * sat);
                g = clampByte(lum + (g - lum) * sat);
                b = clampByte(lum + (b - lum) * sat);
            }
            line[x] = MakeColor32(AlphaOf32(c), r, g, b);
        }
    }
}

void ConvertToGray(QImage& image) {
    if (image.isNull())
        return;
    ensure32(image);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<Color32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = Intensity32(line[x]);
            line[x] = MakeColor32(AlphaOf32(line[x]), v, v, v);
        }
    }
}

void AdjustContrast(QImage& image, int percent) {
    if (image.isNull())
        return;
    ensure32(image);
    const double k = contrastFactor(percent);
    std::array<std::uint8_t, 256> lut{};
    for (int v = 0; v < 256; ++v)
        lut[v] = std::uint8_t(clampByte(128.0 + (v - 128) * k));
    applyLut(image, lut);
}

void CastColorRange(QImage& image, int low, int high, Color32 color) {
    if (image.isNull())
        return;
    ensure32(image);
    // Both bounds are inclusive; when low is greater than high no pixel matches.
    auto inside = [low, high](int v) { return v >= low && v <= high; };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<Color32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Color32 c = line[x];
            if (inside(RedOf32(c)) && inside(GreenOf32(c)) && inside(BlueOf32(c)))
                line[x] = (color & 0x00FFFFFF) | (c & 0xFF000000);
        }
    }
}

} // namespace quill
