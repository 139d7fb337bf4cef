/*
 * Turns a raster into per-cell data for the character engines: SampleCell averages a 4 x 6 grid of
 * points into a colour, a transparency flag and a lightness, MeasureCharMargins draws each
 * printable character on opaque white to find its blank rows, and DynamicGlyphSize uses those top
 * margins to look for ink above a cell and scale the font size. The paired Shell sort and the
 * final blend stand on their own and share no state.
 */
#include "raster/Sampling.h"

#include <QPainter>

#include "raster/GlyphCache.h"
#include "raster/Rounding.h"

namespace quill {

CellSample SampleCell(int x, int y, int cellWidth, int cellHeight, const Raster& sample,
                      TColor background) {
    // The points sit at x + stepX * 1..4 and y + stepY * 1..6: a cell 20 pixels wide gives
    // Round(3.33) = 3, so columns x+3, x+6, x+9, x+12; a cell below 3 pixels wide would give 0,
    // hence the floor of 1.
    const int stepX = std::max<long>(1, Round(cellWidth / 6.0));
    const int stepY = std::max<long>(1, Round(cellHeight / 6.0));
    const int w = sample.width(), h = sample.height();
    // The picture's rows by address: a cell reads 24 points, and the engines sample hundreds of
    // thousands of cells.
    const uchar* bits = sample.image().constBits();
    const qsizetype stride = sample.image().bytesPerLine();
    int alphaSum = 0, n = 0;
    int rs = 0, gs = 0, bs = 0;
    for (int j = 1; j <= 4; ++j) {
        const int px = x + stepX * j;
        if (px > w - 1)
            continue;
        for (int k = 1; k <= 6; ++k) {
            const int py = y + stepY * k;
            if (py > h - 1)
                continue;
            // Points left of or above the picture read as 0, so they add alpha 0; points past the
            // right or bottom edge are skipped, which has the same effect on alphaSum.
            const Color32 c =
                px < 0 || py < 0 ? 0 : reinterpret_cast<const Color32*>(bits + py * stride)[px];
            const int a = AlphaOf32(c);
            alphaSum += a;
            // Only fully opaque points set the colour; partly transparent ones count only towards
            // alphaSum.
            if (a == 255) {
                rs += RedOf32(c);
                gs += GreenOf32(c);
                bs += BlueOf32(c);
                ++n;
            }
        }
    }
    CellSample out;
    if (n > 0)
        out.colour = MakeColor32(255, int(Round(double(rs) / n)), int(Round(double(gs) / n)),
                                 int(Round(double(bs) / n)));
    else
        out.colour = TColorToColor32(background);
    // The divisor is always 24: skipped points count as alpha 0.
    out.transparent = Round(alphaSum / 24.0) == 0;
    out.luminance = Lightness32(out.colour);
    return out;
}

void MeasureCharMargins(const GlyphFont& font, CharMarginTable& margins) {
    Raster scratch;
    scratch.font = font;
    for (char32_t c = 32; c <= 126; ++c) {
        const QString text = QString(QChar(char16_t(c)));
        const int w = scratch.textWidth(text);
        const int h = scratch.textHeight(text);
        CharMargin m;
        if (w > 0 && h > 0) {
            scratch.setSize(w, h);
            scratch.clear(0xFFFFFFFF);
            scratch.textOut(0, 0, text);
            // An ink pixel is one that the text output changed from the opaque white.
            auto rowHasInk = [&](int y) {
                const Color32* line = scratch.row(y);
                for (int x = 0; x < w; ++x)
                    if (line[x] != 0xFFFFFFFF)
                        return true;
                return false;
            };
            int top = -1, bottom = -1;
            for (int y = 0; y < h && top < 0; ++y)
                if (rowHasInk(y))
                    top = y;
            // Bottom counts rows up from the lower edge: h = 10 with the last ink at y = 7 gives
            // 2. A character with no ink keeps margins 0, 0.
            for (int y = h - 1; y >= 0 && bottom < 0; --y)
                if (rowHasInk(y))
                    bottom = h - 1 - y;
            if (top >= 0)
                m = {top, bottom};
        }
        margins.set(c, m);
    }
}

int DynamicGlyphSize(int x, int y, QStringView ch, const Raster& target,
                     const CharMarginTable& margins, int fontSize, int lineDistance) {
    const char32_t code = SingleCodePoint(ch);
    const int t = margins[code].Top;
    int found = 0;
    int room = 0; // no pixel examined: room 0, which yields fontSize
    const int w = target.width();
    // Starting the given top margin above y, up to lineDistance more rows are read upward,
    // stopping after 20 pixels whose blue is below 255; room ends as the distance from y to the
    // last row in which a pixel was read, whether or not it had ink.
    for (int n = y - t; n >= y - t - lineDistance && found < 20; --n) {
        if (n < 0 || n >= target.height())
            continue;
        const Color32* line = target.row(n);
        for (int cx = x; cx <= x + fontSize && found < 20; ++cx) {
            if (cx >= w)
                break;
            if (cx < 0)
                continue;
            if (BlueOf32(line[cx]) < 255)
                ++found;
            room = y - n;
        }
    }
    const int hc = target.textHeight(ch);
    if (hc <= 0)
        return fontSize;
    // For example, hc 20, room 5 and fontSize 16 give 25 * 16 / 20 = 20.
    const long product = long(hc + room) * fontSize;
    return int(Round(double(product) / hc));
}

void ShellSortPaired(std::vector<int>& keys, std::vector<int>& values, int n) {
    if (n < 2)
        return;
    // The gaps run 1, 4, 13, 40 and so on; this loop stops at the first gap above n, and each pass
    // divides by 3 before use, so n = 10 sorts with gaps 4 and then 1.
    int gap = 1;
    do
        gap = 3 * gap + 1;
    while (gap <= n);
    do {
        gap /= 3;
        for (int i = gap + 1; i <= n; ++i) {
            const int v = keys[i];
            const int w = values[i];
            int j = i;
            while (keys[j - gap] > v) {
                keys[j] = keys[j - gap];
                values[j] = values[j - gap];
                j -= gap;
                // The break keeps j above gap, so keys[j - gap] never reaches index 0.
                if (j <= gap)
                    break;
            }
            keys[j] = v;
            values[j] = w;
        }
    } while (gap != 1);
}

void BlendOverSample(Raster& target, const Raster& sample) {
    const int w = std::min(target.width(), sample.width());
    const int h = std::min(target.height(), sample.height());
    for (int y = 0; y < h; ++y) {
        Color32* t = target.row(y);
        const Color32* s = sample.row(y);
        for (int x = 0; x < w; ++x) {
            const Color32 f = t[x];
            if (f == 0xFFFFFFFF)
                continue;
            const Color32 b = s[x];
            // The foreground's weight is the product of both alphas: foreground 255 over sample
            // alpha 128 gives (32640 + 127) / 255 = 128.
            const int a = (AlphaOf32(f) * AlphaOf32(b) + 127) / 255;
            const int ia = 255 - a;
            const int r = (RedOf32(f) * a + RedOf32(b) * ia + 127) / 255;
            const int g = (GreenOf32(f) * a + GreenOf32(b) * ia + 127) / 255;
            const int bl = (BlueOf32(f) * a + BlueOf32(b) * ia + 127) / 255;
            t[x] = MakeColor32(AlphaOf32(b), r, g, bl);
        }
    }
}

} // namespace quill
