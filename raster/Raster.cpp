#include "raster/Raster.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "raster/GlyphBlit.h"
#include "raster/GlyphCache.h"
#include "raster/HugePages.h"

namespace quill {

void SetScreenResolution(QImage& image) {
    // Setting the resolution detaches a picture that shares its pixels (a full-size copy), even
    // when it is the resolution it has: only a different one is set.
    if (image.dotsPerMeterX() != 3780)
        image.setDotsPerMeterX(3780);
    if (image.dotsPerMeterY() != 3780)
        image.setDotsPerMeterY(3780);
}

Raster::Raster(int width, int height) { setSize(width, height); }

Raster::Raster(const QImage& image) { setImage(image); }

namespace {
// Rasters from a few megabytes up get memory of their own, backed by huge pages where the
// system offers them: on virtual machines each fault of a 4 KB page is expensive, and a
// 3072 x 3072 raster has nine thousand of them. Such memory comes zeroed.
void freeLargeBlock(void* info) {
    auto* block = static_cast<std::pair<void*, std::size_t>*>(info);
    FreeHugePages(block->first, block->second);
    delete block;
}

// A zeroed ARGB32 picture in huge-page memory; null when the memory cannot be had.
QImage largeZeroedImage(int width, int height) {
    HugePageBlock block(std::size_t(width) * std::size_t(height) * 4);
    uchar* bits = block.data();
    if (!bits)
        return {};
    auto* owner = new std::pair<void*, std::size_t>();
    block.release(owner->first, owner->second);
    QImage image(bits, width, height, qsizetype(width) * 4, QImage::Format_ARGB32, freeLargeBlock,
                 owner);
    if (image.isNull())
        freeLargeBlock(owner);
    return image;
}
} // namespace

void Raster::setLayoutSize(int width, int height) {
    img_ = QImage();
    layout_ = QSize(std::max(0, width), std::max(0, height));
}

void Raster::setSize(int width, int height) {
    layout_ = QSize(0, 0);
    width = std::max(0, width);
    height = std::max(0, height);
    if (img_.width() == width && img_.height() == height && !img_.isNull()) {
        img_.fill(0);
        return;
    }
    if (std::size_t(width) * std::size_t(height) * 4 >= kLargeBufferBytes) {
        img_ = largeZeroedImage(width, height);
        if (!img_.isNull()) {
            SetScreenResolution(img_);
            return;
        }
    }
    img_ = QImage(width, height, QImage::Format_ARGB32);
    if (!img_.isNull()) {
        SetScreenResolution(img_);
        img_.fill(0);
    }
}

void Raster::clear(Color32 color) {
    if (!img_.isNull())
        img_.fill(color);
}

bool Raster::clear(Color32 color, const std::atomic<bool>& keepRunning) {
    constexpr int kBandPixels = 1 << 20; // 4 MB: a few milliseconds
    const int w = img_.width(), h = img_.height();
    const int band = std::max(1, kBandPixels / std::max(1, w));
    for (int y = 0; y < h; y += band) {
        if (!keepRunning)
            return false;
        const int rows = std::min(band, h - y);
        for (int r = y; r < y + rows; ++r)
            std::fill_n(row(r), w, color);
    }
    return true;
}

void Raster::setImage(const QImage& image) {
    layout_ = QSize(0, 0);
    img_ = image.format() == QImage::Format_ARGB32 ? image
                                                   : image.convertToFormat(QImage::Format_ARGB32);
    SetScreenResolution(img_);
}

namespace {
FontEntry& entryFor(const GlyphFont& font) { return FontEntryFor(font); }
} // namespace

int Raster::textWidth(QStringView text) const {
    if (text.isEmpty())
        return 0;
    FontEntry& e = entryFor(font);
    if (char32_t ch = SingleCodePoint(text))
        return e.advance(ch);
    return e.metrics().horizontalAdvance(text.toString());
}

int Raster::textHeight(QStringView) const { return entryFor(font).height(); }

int Raster::textAscent() const { return entryFor(font).ascent(); }

void Raster::textOut(int x, int y, QStringView text) {
    drawText(x, y, text, TColorToColor32(font.color), false);
}

void Raster::renderText(int x, int y, QStringView text, Color32 color) {
    drawText(x, y, text, color, true);
}

void Raster::drawText(int x, int y, QStringView text, Color32 color, bool antialias) {
    if (text.isEmpty() || isEmpty())
        return;
    FontEntry& e = entryFor(font);
    const char32_t ch = SingleCodePoint(text);
    const GlyphMask* g = ch ? &e.glyph(ch, antialias) : nullptr;
    if (!g || !g->cached) {
        QPainter p(&img_);
        p.setFont(e.qfont(antialias));
        p.setPen(QColor::fromRgba(color));
        p.drawText(QPoint(x, y + e.ascent()), text.toString());
        return;
    }
    if (g->width == 0)
        return;
    const int x0 = x + g->left, y0 = y + g->top;
    const int sx = std::max(0, -x0), sy = std::max(0, -y0);
    const int ex = std::min(g->width, width() - x0), ey = std::min(g->height, height() - y0);
    if (sx >= ex || sy >= ey)
        return;
    // One detach and one row address per glyph rather than per row.
    uchar* bits = img_.bits();
    const qsizetype stride = img_.bytesPerLine();
    for (int gy = sy; gy < ey; ++gy) {
        Color32* dst = reinterpret_cast<Color32*>(bits + (y0 + gy) * stride) + x0 + sx;
        const std::uint8_t* cov = g->coverage.data() + std::size_t(gy) * g->width + sx;
        if (antialias)
            BlendCoverage(dst, cov, ex - sx, color);
        else
            StampCoverage(dst, cov, ex - sx, color);
    }
}

void Raster::textOutRotated(double x, double y, double degrees, QStringView text) {
    if (text.isEmpty() || isEmpty())
        return;
    FontEntry& e = entryFor(font);
    QPainter p(&img_);
    p.setFont(e.qfont(false));
    p.setPen(QColor::fromRgba(TColorToColor32(font.color)));
    p.translate(x, y);
    p.rotate(degrees);
    p.drawText(QPoint(0, e.ascent()), text.toString());
}

} // namespace quill
