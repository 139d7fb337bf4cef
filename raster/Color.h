#pragma once
// Two colour formats meet in this program:
//  - TColor: 24-bit, red in the low byte, green in the middle, blue in the high byte;
//  - Color32: 32-bit ARGB, alpha in the top byte, blue in the low byte (QImage::Format_ARGB32).
#include <algorithm>
#include <cstdint>

namespace quill {

using TColor = std::uint32_t;
using Color32 = std::uint32_t;

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;

constexpr int RedOf32(Color32 c) { return (c >> 16) & 0xFF; }
constexpr int GreenOf32(Color32 c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf32(Color32 c) { return c & 0xFF; }
constexpr int AlphaOf32(Color32 c) { return (c >> 24) & 0xFF; }
constexpr Color32 MakeColor32(int a, int r, int g, int b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) |
           std::uint32_t(b);
}

constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor MakeTColor(int r, int g, int b) {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// Opaque Color32 with the same red, green and blue.
constexpr Color32 TColorToColor32(TColor c) {
    return MakeColor32(255, RedOf(c), GreenOf(c), BlueOf(c));
}
// TColor with the same red, green and blue; alpha dropped.
constexpr TColor Color32ToTColor(Color32 c) {
    return MakeTColor(RedOf32(c), GreenOf32(c), BlueOf32(c));
}

// The intensity that sets alpha from another picture: (R*61 + G*174 + B*21) shr 8.
constexpr int Intensity(int r, int g, int b) { return (r * 61 + g * 174 + b * 21) >> 8; }
constexpr int Intensity32(Color32 c) { return Intensity(RedOf32(c), GreenOf32(c), BlueOf32(c)); }

// HSL lightness on a byte scale: (max + min) div 2.
constexpr int Lightness32(Color32 c) {
    int r = RedOf32(c), g = GreenOf32(c), b = BlueOf32(c);
    return (std::max({r, g, b}) + std::min({r, g, b})) / 2;
}

struct HSLReal {
    float H = 0; // degrees, 0 <= H < 360
    float S = 0; // 0..1
    float L = 0; // 0..1
};
HSLReal RGBToHSLReal(int r, int g, int b);

} // namespace quill
