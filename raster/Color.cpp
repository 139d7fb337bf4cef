/*
 * Converts 8-bit red, green and blue to real hue, saturation and lightness; a grey (max equal to
 * min) keeps hue and saturation 0.
 */
#include "raster/Color.h"

namespace quill {

HSLReal RGBToHSLReal(int r, int g, int b) {
    HSLReal out;
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    out.L = float(mx + mn) / 510.0f;
    if (mx == mn)
        return out;
    const float d = float(mx - mn);
    // Example: 200, 100, 50 gives L = 250 / 510, about 0.49, so S = 150 / 250 = 0.6.
    out.S = out.L <= 0.5f ? d / float(mx + mn) : d / float(510 - mx - mn);
    const float k = 60.0f / d;
    // The maximum is tested in the order red, green, blue.
    if (r == mx)
        out.H = float(g - b) * k;
    else if (g == mx)
        out.H = float(b - r) * k + 120.0f;
    else
        out.H = float(r - g) * k + 240.0f;
    if (out.H < 0)
        out.H += 360.0f;
    return out;
}

} // namespace quill
