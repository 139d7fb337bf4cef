#include "engines/FXPoints.h"

#include <limits>

#include "raster/Rounding.h"

namespace quill {

namespace {

enum Column { kNumber = 1, kFrame = 2, kSize = 3, kAngle = 4, kRand = 5 };

// Points may hold any 32-bit value: the interpolation is done in 64 bits and its result kept
// within the range of the workspace's values, so that nothing wraps around.
int saturated(double v) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(Round64(std::clamp(v, lo, hi)));
}

} // namespace

void ApplyFXPoint(Workspace& ws) {
    const VideoData& v = ws.video;
    const int n = v.FXCount;
    if (n <= 0)
        return;
    const int frame = v.VideoBar;
    const FXRow& last = v.FXTable[std::size_t(n)];
    std::size_t i = 2;
    while (i <= std::size_t(n) && v.FXTable[i][kFrame] <= frame)
        ++i;
    if (last[kFrame] <= frame || i > std::size_t(n)) {
        ws.FontSize = last[kSize];
        ws.GlyphAngle = saturated(last[kAngle] * 10.0);
        ws.Chaoticness = int(Round(last[kRand] / 4.0));
    } else {
        const FXRow& a = v.FXTable[i - 1];
        const FXRow& b = v.FXTable[i];
        const std::int64_t t = std::int64_t(frame) - a[kFrame];
        const long double d = std::int64_t(b[kFrame]) - a[kFrame];
        // t x (difference) exactly: each factor is below 2^32, and a long double holds the
        // product whole.
        const auto step = [&](int column) {
            const std::int64_t difference = std::int64_t(b[column]) - a[column];
            return double((long double)t * difference / d);
        };
        ws.FontSize = saturated(a[kSize] + Round64(step(kSize)));
        ws.GlyphAngle = saturated((a[kAngle] + step(kAngle)) * 10);
        ws.Chaoticness = saturated((a[kRand] + step(kRand)) / 4);
    }
    ws.WorkFont.size = ws.FontSize;
}

} // namespace quill
