/*
 * Image effects that each rewrite a 32-bit picture in place through its scan lines, reading every
 * pixel as one Color32 and keeping its alpha byte. Each public operation first passes the picture
 * through prepare. Posterize builds its palette by median cut over a 5-bit histogram and then
 * dithers with a 4 x 4 Bayer offset. The neighbourhood operations keep only a few original rows,
 * because the rows above the current one have already been overwritten.
 */
#include "raster/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "raster/Color.h"
#include "raster/Rounding.h"

namespace quill {

namespace {

// Returns false only for a null picture; any format but ARGB32 or RGB32 is replaced by an ARGB32
// copy, so line() can treat each scan line as an array of Color32.
bool prepare(QImage& image) {
    if (image.isNull())
        return false;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    return true;
}

Color32* line(QImage& image, int y) { return reinterpret_cast<Color32*>(image.scanLine(y)); }

int clampByte(long v) { return int(std::clamp<long>(v, 0, 255)); }

// Median cut over a 5-bit-per-channel histogram: a box of colour cells is split at the median
// pixel of its widest channel until there are `count` boxes; each box gives its weighted mean.
struct Cell {
    // The cell's index in the full 32768-cell table, kept in the cell because erasing empty cells
    // and sorting later move it.
    int key; // r5 << 10 | g5 << 5 | b5
    long count;
    // Sums of the full 8-bit channel values, so a box's mean colour is not limited to the 5-bit
    // grid.
    double sum[3];
};

// Channel 0 is red (bits 10..14), 1 green, 2 blue; for example key 0x7C1F gives 31, 0, 31.
int channelOf(const Cell& c, int ch) { return (c.key >> (10 - 5 * ch)) & 31; }

std::vector<Color32> medianCutPalette(const QImage& image, int count) {
    std::vector<Cell> cells(32 * 32 * 32);
    for (int i = 0; i < int(cells.size()); ++i)
        cells[i] = {i, 0, {0, 0, 0}};
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const Color32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = RedOf32(in[x]), g = GreenOf32(in[x]), b = BlueOf32(in[x]);
            Cell& c = cells[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
            ++c.count;
            c.sum[0] += r;
            c.sum[1] += g;
            c.sum[2] += b;
        }
    }
    // Only occupied cells take part, so a box's size in cells is its number of distinct 5-bit
    // colours.
    std::erase_if(cells, [](const Cell& c) { return c.count == 0; });
    struct Box {
        std::size_t begin, end; // into cells
    };
    std::vector<Box> boxes{{0, cells.size()}};
    // Returns the channel whose 5-bit values span most in the box, with that span in range; on a
    // tie the earlier channel, red before green before blue, wins.
    auto widest = [&](const Box& box, int& range) {
        int best = 0;
        range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 31, hi = 0;
            for (std::size_t i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, channelOf(cells[i], ch));
                hi = std::max(hi, channelOf(cells[i], ch));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best = ch;
            }
        }
        return best;
    };
    while (int(boxes.size()) < count) {
        // Split the box with the most pixels among those that hold more than one cell.
        int pick = -1;
        long most = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            long n = 0;
            for (std::size_t k = boxes[i].begin; k < boxes[i].end; ++k)
                n += cells[k].count;
            if (n > most) {
                most = n;
                pick = i;
            }
        }
        if (pick < 0)
            break; // fewer distinct colours than asked for
        Box box = boxes[pick];
        int range = 0;
        const int ch = widest(box, range);
        std::sort(
            cells.begin() + long(box.begin), cells.begin() + long(box.end),
            [ch](const Cell& a, const Cell& b) { return channelOf(a, ch) < channelOf(b, ch); });
        long half = 0, seen = 0;
        for (std::size_t k = box.begin; k < box.end; ++k)
            half += cells[k].count;
        half /= 2;
        // The cut falls after the first cell where the running pixel count reaches half the box,
        // but never past end - 1, so both halves keep a cell. Example: counts 4, 1, 1, 4 give half
        // 5; seen is 4, then 5, so the cut is 2.
        std::size_t cut = box.begin + 1;
        for (std::size_t k = box.begin; k + 1 < box.end; ++k) {
            seen += cells[k].count;
            cut = k + 1;
            if (seen >= half)
                break;
        }
        boxes[pick] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }
    std::vector<Color32> palette;
    for (const Box& box : boxes) {
        double n = 0, s[3] = {0, 0, 0};
        for (std::size_t k = box.begin; k < box.end; ++k) {
            n += double(cells[k].count);
            for (int ch = 0; ch < 3; ++ch)
                s[ch] += cells[k].sum[ch];
        }
        // Guards the single box that stays empty when the picture has no pixels.
        if (n > 0)
            palette.push_back(
                MakeColor32(255, int(Round(s[0] / n)), int(Round(s[1] / n)), int(Round(s[2] / n))));
    }
    return palette;
}

constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

void Posterize(QImage& image, int colours) {
    if (!prepare(image) || image.width() == 0 || image.height() == 0)
        return;
    // A count below 1 is raised to 1; the palette has fewer colours than asked when the picture
    // has fewer distinct 5-bit cells.
    const std::vector<Color32> palette = medianCutPalette(image, std::max(1, colours));
    if (palette.empty())
        return;
    // The dither spread: about the distance between neighbouring palette levels per channel.
    const double spread = 255.0 / (std::cbrt(double(palette.size())) + 1.0);
    for (int y = 0; y < image.height(); ++y) {
        Color32* px = line(image, y);
        for (int x = 0; x < image.width(); ++x) {
            // Centres the Bayer value on 0: 0 gives (0.5 / 16 - 0.5) * 85, about -40, and 15 gives
            // about +40 with the 8-colour spread.
            const double offset = ((kBayer4[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * spread;
            const double r = RedOf32(px[x]) + offset, g = GreenOf32(px[x]) + offset,
                         b = BlueOf32(px[x]) + offset;
            Color32 best = palette.front();
            double bestDist = 1e300;
            for (const Color32 p : palette) {
                const double dr = r - RedOf32(p), dg = g - GreenOf32(p), db = b - BlueOf32(p);
                const double d = dr * dr + dg * dg + db * db;
                if (d < bestDist) {
                    bestDist = d;
                    best = p;
                }
            }
            px[x] = (px[x] & 0xFF000000u) | (best & 0x00FFFFFFu);
        }
    }
}

void DitherFloydSteinberg(QImage& image) {
    if (!prepare(image))
        return;
    const int w = image.width(), h = image.height();
    // Errors of the current and the next row, with a guard cell on either side.
    std::vector<int> cur(std::size_t(w) + 2, 0), next(std::size_t(w) + 2, 0);
    for (int y = 0; y < h; ++y) {
        Color32* px = line(image, y);
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < w; ++x) {
            // Errors are kept in sixteenths so that the weights 7, 3, 5, 1 stay exact.
            const int v = Intensity32(px[x]) * 16 + cur[std::size_t(x) + 1];
            // Example: intensity 100 with no carried error gives v = 1600, below 2048, so black
            // with error 1600: 700 goes right, 300 below-left, 500 below and 100 below-right.
            const int out = v >= 128 * 16 ? 255 : 0;
            const int err = v - out * 16;
            // Pixel x sits at index x + 1; the guards at 0 and w + 1 take the error pushed past
            // either edge, which is then dropped.
            cur[std::size_t(x) + 2] += err * 7 / 16;
            next[std::size_t(x)] += err * 3 / 16;
            next[std::size_t(x) + 1] += err * 5 / 16;
            next[std::size_t(x) + 2] += err / 16;
            px[x] = (px[x] & 0xFF000000u) | (out ? 0x00FFFFFFu : 0u);
        }
        std::swap(cur, next);
    }
}

void RemoveIsolatedPixels(QImage& image, int maxPixels) {
    if (!prepare(image) || maxPixels <= 0)
        return;
    const int w = image.width(), h = image.height();
    auto black = [&](int x, int y) { return (line(image, y)[x] & 0x00FFFFFFu) == 0; };
    std::vector<std::uint8_t> seen(std::size_t(w) * std::size_t(h), 0);
    // Only a group of at most maxPixels is whitened, so no more of its pixels are kept; a
    // large dark area is one group of millions.
    std::vector<QPoint> group, stack;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[std::size_t(y0) * w + x0] || !black(x0, y0))
                continue;
            group.clear();
            qsizetype size = 0;
            // Depth-first fill with an explicit stack; a pixel is marked seen when pushed, so it
            // enters the stack at most once and the whole group is counted exactly.
            stack.assign(1, QPoint(x0, y0));
            seen[std::size_t(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                if (++size <= maxPixels)
                    group.push_back(p);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h)
                            continue;
                        std::uint8_t& s = seen[std::size_t(y) * w + x];
                        if (!s && black(x, y)) {
                            s = 1;
                            stack.emplace_back(x, y);
                        }
                    }
            }
            // Example with maxPixels 2: a lone pair of black pixels is whitened, a group of three
            // is left; ORing in the colour bytes keeps alpha.
            if (size <= maxPixels)
                for (const QPoint& p : group)
                    line(image, p.y())[p.x()] |= 0x00FFFFFFu;
        }
    }
}

void GammaCorrect(QImage& image, double gamma) {
    if (!prepare(image) || gamma <= 0)
        return;
    // The power is computed once per level, not per pixel. Example: gamma 2 maps 64 to 255 *
    // sqrt(64 / 255), about 127.7, so 128.
    std::array<int, 256> lut{};
    for (int v = 0; v < 256; ++v)
        lut[std::size_t(v)] = clampByte(Round(255.0 * std::pow(v / 255.0, 1.0 / gamma)));
    for (int y = 0; y < image.height(); ++y) {
        Color32* px = line(image, y);
        for (int x = 0; x < image.width(); ++x)
            px[x] =
                MakeColor32(AlphaOf32(px[x]), lut[std::size_t(RedOf32(px[x]))],
                            lut[std::size_t(GreenOf32(px[x]))], lut[std::size_t(BlueOf32(px[x]))]);
    }
}

void SobelEdges(QImage& image) {
    if (!prepare(image))
        return;
    const int w = image.width(), h = image.height();
    // The grey of rows y - 1, y and y + 1 as they were before row y is overwritten: three rows
    // instead of a grey copy of the whole picture.
    std::array<std::vector<int>, 3> grey;
    // Row y lives in slot y mod 3, so rows y - 1, y and y + 1 always occupy three different slots.
    auto greyRow = [&](int y) -> std::vector<int>& { return grey[std::size_t((y + 3) % 3)]; };
    auto fill = [&](int y) {
        std::vector<int>& row = greyRow(y);
        row.resize(std::size_t(w));
        const Color32* px = line(image, y);
        for (int x = 0; x < w; ++x)
            row[std::size_t(x)] = Intensity32(px[x]);
    };
    // The first two rows are read before any row is written; for a one-row picture above, here and
    // below are all row 0.
    fill(0);
    if (h > 1)
        fill(1);
    for (int y = 0; y < h; ++y) {
        // Rows beyond the edges repeat the edge row.
        const std::vector<int>& above = greyRow(std::max(y - 1, 0));
        const std::vector<int>& here = greyRow(y);
        const std::vector<int>& below = greyRow(std::min(y + 1, h - 1));
        auto at = [w](const std::vector<int>& row, int x) {
            return row[std::size_t(std::clamp(x, 0, w - 1))];
        };
        Color32* px = line(image, y);
        for (int x = 0; x < w; ++x) {
            // Right column minus left column with weights 1, 2, 1; gy does the same for the row
            // below minus the row above. A sharp step from 0 to 255 gives gx 1020, clamped to 255.
            const int gx = at(above, x + 1) + 2 * at(here, x + 1) + at(below, x + 1) -
                           at(above, x - 1) - 2 * at(here, x - 1) - at(below, x - 1);
            const int gy = at(below, x - 1) + 2 * at(below, x) + at(below, x + 1) -
                           at(above, x - 1) - 2 * at(above, x) - at(above, x + 1);
            const int m = clampByte(Round(std::sqrt(double(gx) * gx + double(gy) * gy)));
            px[x] = MakeColor32(AlphaOf32(px[x]), m, m, m);
        }
        // Row y - 1 is no longer needed: its slot takes row y + 2, still unchanged.
        if (y + 2 < h)
            fill(y + 2);
    }
}

void Negative(QImage& image) {
    if (!prepare(image))
        return;
    for (int y = 0; y < image.height(); ++y) {
        Color32* px = line(image, y);
        for (int x = 0; x < image.width(); ++x)
            px[x] ^= 0x00FFFFFFu;
    }
}

void Convolve3x3(QImage& image, const TFilter& filter) {
    if (!prepare(image))
        return;
    const int w = image.width(), h = image.height();
    // Rows y - 1 and y as they were before they were overwritten; row y + 1 is still as it was
    // in the picture. Two rows instead of a copy of the whole picture.
    std::array<std::vector<Color32>, 2> before;
    // Row y is kept in slot y mod 2, so keeping row y + 1 replaces row y - 1, which is no longer
    // needed.
    auto keep = [&](int y) {
        const Color32* px = line(image, y);
        before[std::size_t(y % 2)].assign(px, px + w);
    };
    keep(0);
    const long divisor = filter.divisor == 0 ? 1 : filter.divisor;
    for (int y = 0; y < h; ++y) {
        // At y = 0 the top row is the copy of row 0 itself, and on the last row the bottom is the
        // copy of that row.
        const Color32* rows[3] = {
            before[std::size_t(std::max(y - 1, 0) % 2)].data(), before[std::size_t(y % 2)].data(),
            y + 1 < h ? line(image, y + 1) : before[std::size_t(y % 2)].data()};
        auto at = [&](int x, int k) { return rows[k][std::clamp(x, 0, w - 1)]; };
        Color32* px = line(image, y);
        for (int x = 0; x < w; ++x) {
            long r = 0, g = 0, b = 0;
            for (int k = 0; k < 9; ++k) {
                const Color32 c = at(x + k % 3 - 1, k / 3);
                const long wgt = filter.weights[std::size_t(k)];
                r += wgt * RedOf32(c);
                g += wgt * GreenOf32(c);
                b += wgt * BlueOf32(c);
            }
            // The division truncates before the sign is dropped, so a sum of -30 with divisor 4
            // gives 7.
            px[x] =
                MakeColor32(AlphaOf32(px[x]), clampByte(std::labs(r / divisor)),
                            clampByte(std::labs(g / divisor)), clampByte(std::labs(b / divisor)));
        }
        if (y + 1 < h)
            keep(y + 1);
    }
}

void MakeSharpenFilter(TFilter& filter, int a) {
    // The nine weights sum to a, so with a = 1 a flat grey 100 stays 100; with a = 2 it becomes
    // 200.
    filter.weights = {-a, 0, a, -a, a, a, -a, 0, a};
    filter.divisor = 1;
}

} // namespace quill
