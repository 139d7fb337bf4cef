#include "ui/views/ImagePyramid.h"

#include <algorithm>
#include <cmath>

#include "raster/HugePages.h"

namespace quill::ui {
namespace {

constexpr quint32 kOpaque = 0xFF000000u;
constexpr quint32 kEvenBytes = 0x00FF00FFu; // blue and red, or green and alpha after a shift

// Four pixels averaged per channel, two channels at a time: a sum of four bytes needs ten bits,
// which the sixteen of each half of a word hold.
inline quint32 Average4(quint32 a, quint32 b, quint32 c, quint32 d) {
    const quint32 rb =
        ((a & kEvenBytes) + (b & kEvenBytes) + (c & kEvenBytes) + (d & kEvenBytes) + 0x00020002u) >>
        2;
    const quint32 ag = (((a >> 8) & kEvenBytes) + ((b >> 8) & kEvenBytes) +
                        ((c >> 8) & kEvenBytes) + ((d >> 8) & kEvenBytes) + 0x00020002u) >>
                       2;
    return (rb & kEvenBytes) | ((ag & kEvenBytes) << 8);
}

// p and q mixed with q's weight w out of 256; equal pixels come out unchanged.
inline quint32 Mix(quint32 p, quint32 q, quint32 w) {
    const quint32 v = 256 - w;
    const quint32 rb = ((p & kEvenBytes) * v + (q & kEvenBytes) * w) >> 8;
    const quint32 ag = ((p >> 8) & kEvenBytes) * v + ((q >> 8) & kEvenBytes) * w;
    return (rb & kEvenBytes) | (ag & ~kEvenBytes);
}

bool IsOwnFormat(QImage::Format f) {
    return f == QImage::Format_ARGB32 || f == QImage::Format_RGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// Where each target column (or row) samples a level: the nearest pixel for enlargements, two
// neighbours and the second one's weight for reductions. Pixel centres map onto pixel centres.
struct Taps {
    std::vector<int> first, second;
    std::vector<quint32> weight;
};

Taps MakeTaps(int origin, int count, double factor, int levelLength, bool nearest) {
    Taps taps;
    taps.first.resize(static_cast<std::size_t>(count));
    taps.second.resize(static_cast<std::size_t>(count));
    taps.weight.resize(static_cast<std::size_t>(count));
    const int last = levelLength - 1;
    for (int i = 0; i < count; ++i) {
        const double centre = (origin + i + 0.5) / factor;
        const auto k = static_cast<std::size_t>(i);
        if (nearest) {
            taps.first[k] = std::clamp(static_cast<int>(std::floor(centre)), 0, last);
            taps.second[k] = taps.first[k];
            taps.weight[k] = 0;
        } else {
            const double t = std::max(0.0, centre - 0.5);
            const int i0 = static_cast<int>(std::floor(t));
            taps.first[k] = std::min(i0, last);
            taps.second[k] = std::min(i0 + 1, last);
            taps.weight[k] = static_cast<quint32>(std::lround((t - i0) * 256.0));
        }
    }
    return taps;
}

} // namespace

QImage HalvePicture(const QImage& picture) {
    const int w = picture.width();
    const int h = picture.height();
    QImage half((w + 1) / 2, (h + 1) / 2, picture.format());
    if (half.isNull())
        return half;
    // Written once right away: on a virtual machine faulting it in 4 KB pages costs more than the
    // averaging.
    AdviseHugePages(half.bits(), static_cast<std::size_t>(half.sizeInBytes()));
    // At an odd edge the last column or row stands in for its missing neighbour, so the average
    // is that of the pixels there are.
    for (int y = 0; y < half.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(picture.constScanLine(2 * y));
        const auto* b =
            reinterpret_cast<const quint32*>(picture.constScanLine(std::min(2 * y + 1, h - 1)));
        auto* out = reinterpret_cast<quint32*>(half.scanLine(y));
        const int pairs = w / 2;
        for (int x = 0; x < pairs; ++x)
            out[x] = Average4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
        if (w % 2 != 0)
            out[pairs] = Average4(a[w - 1], a[w - 1], b[w - 1], b[w - 1]);
    }
    return half;
}

ImagePyramid::ImagePyramid(QImage picture) {
    if (picture.isNull())
        return;
    if (!IsOwnFormat(picture.format()))
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    levels_.push_back(std::move(picture));
    while (levels_.back().width() > 1 || levels_.back().height() > 1) {
        QImage half = HalvePicture(levels_.back());
        if (half.isNull()) // out of memory: the levels made so far still serve
            break;
        levels_.push_back(std::move(half));
    }
}

void ImagePyramid::replace(QPoint at, const QImage& part) {
    if (levels_.empty() || part.isNull())
        return;
    QImage& base = levels_.front();
    QRect area = QRect(at, part.size()) & base.rect();
    if (area.isEmpty())
        return;
    const QImage source = IsOwnFormat(part.format()) && part.format() == base.format()
                              ? part
                              : part.convertToFormat(base.format());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(source.constScanLine(y - at.y()));
        auto* to = reinterpret_cast<quint32*>(base.scanLine(y));
        std::copy_n(from + (area.left() - at.x()), area.width(), to + area.left());
    }
    // Each level above averages the 2 x 2 pixels below it: only the pixels over the changed
    // area are made again.
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        const QImage& below = levels_[i - 1];
        QImage& level = levels_[i];
        area = QRect(QPoint(area.left() / 2, area.top() / 2),
                     QPoint(area.right() / 2, area.bottom() / 2)) &
               level.rect();
        const int w = below.width(), h = below.height();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* a = reinterpret_cast<const quint32*>(below.constScanLine(2 * y));
            const auto* b =
                reinterpret_cast<const quint32*>(below.constScanLine(std::min(2 * y + 1, h - 1)));
            auto* out = reinterpret_cast<quint32*>(level.scanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                const int x1 = std::min(2 * x + 1, w - 1);
                out[x] = Average4(a[2 * x], a[x1], b[2 * x], b[x1]);
            }
        }
    }
}

void ImagePyramid::render(QImage& target, QPoint origin, double scale) const {
    if (levels_.empty() || target.isNull() || !(scale > 0.0))
        return;
    // The smallest level that is still at least as large as the view wants, so that each
    // target pixel mixes neighbours no more than one level pixel apart.
    int levelIndex = 0;
    double factor = scale; // target pixels per pixel of the level
    while (levelIndex + 1 < levelCount() && factor * 2.0 <= 1.0 + 1e-9) {
        ++levelIndex;
        factor *= 2.0;
    }
    const QImage& level = levels_[static_cast<std::size_t>(levelIndex)];
    const bool nearest = factor >= 1.0;
    const Taps cols = MakeTaps(origin.x(), target.width(), factor, level.width(), nearest);
    const Taps rows = MakeTaps(origin.y(), target.height(), factor, level.height(), nearest);
    for (int y = 0; y < target.height(); ++y) {
        const auto ky = static_cast<std::size_t>(y);
        const auto* r0 = reinterpret_cast<const quint32*>(level.constScanLine(rows.first[ky]));
        auto* out = reinterpret_cast<quint32*>(target.scanLine(y));
        if (nearest) {
            for (int x = 0; x < target.width(); ++x)
                out[x] = r0[cols.first[static_cast<std::size_t>(x)]] | kOpaque;
            continue;
        }
        const auto* r1 = reinterpret_cast<const quint32*>(level.constScanLine(rows.second[ky]));
        const quint32 wy = rows.weight[ky];
        for (int x = 0; x < target.width(); ++x) {
            const auto kx = static_cast<std::size_t>(x);
            const int x0 = cols.first[kx];
            const int x1 = cols.second[kx];
            const quint32 wx = cols.weight[kx];
            out[x] = Mix(Mix(r0[x0], r0[x1], wx), Mix(r1[x0], r1[x1], wx), wy) | kOpaque;
        }
    }
}

} // namespace quill::ui
