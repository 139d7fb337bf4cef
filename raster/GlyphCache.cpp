#include "raster/GlyphCache.h"

#include <QGlyphRun>
#include <QPainter>
#include <map>
#include <tuple>

namespace quill {

namespace {
// Glyphs above this pixel size are drawn directly instead of being kept as masks.
constexpr int kMaxCachedPixelSize = 320;
constexpr std::size_t kMaxFontEntries = 600;

QImage makeMeasureDevice() {
    QImage dev(1, 1, QImage::Format_ARGB32);
    dev.setDotsPerMeterX(3780);
    dev.setDotsPerMeterY(3780);
    return dev;
}

// Size first: an engine that sizes each character by its cell changes only the size, and the
// face is then compared once rather than at every step of the search.
using FontKey = std::tuple<int, int, bool, QString>;
// One cache per thread: a run on a worker thread and the window's previews draw at the same time,
// and an entry changes as it learns glyphs.
std::map<FontKey, std::unique_ptr<FontEntry>>& entries() {
    thread_local std::map<FontKey, std::unique_ptr<FontEntry>> map;
    return map;
}

QString textOf(char32_t ch) { return QString::fromUcs4(&ch, 1); }
} // namespace

const QImage& MeasureDevice() {
    static const QImage dev = makeMeasureDevice();
    return dev;
}

char32_t SingleCodePoint(QStringView text) {
    if (text.size() == 1 && !text[0].isSurrogate())
        return text[0].unicode();
    if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return 0;
}

FontEntry::FontEntry(const GlyphFont& font)
    : plainFont_(font.toQFont(false)), aaFont_(font.toQFont(true)),
      metrics_(plainFont_, &MeasureDevice()) {
    ascent_ = metrics_.ascent();
    height_ = metrics_.height();
    tooLarge_ = height_ > kMaxCachedPixelSize;
    directAdvances_.fill(-1);
}

int FontEntry::advance(char32_t ch) {
    if (ch < kDirect && directAdvances_[ch] >= 0)
        return directAdvances_[ch];
    auto it = advances_.find(ch);
    if (it != advances_.end())
        return it->second;
    const int w = ch < 0x10000 && !QChar::isSurrogate(ch)
                      ? metrics_.horizontalAdvance(QChar(char16_t(ch)))
                      : metrics_.horizontalAdvance(textOf(ch));
    advances_.emplace(ch, w);
    if (ch < kDirect)
        directAdvances_[ch] = w;
    return w;
}

const GlyphMask& FontEntry::glyph(char32_t ch, bool antialias) {
    auto& direct = directGlyphs_[antialias ? 1 : 0];
    if (ch < kDirect && direct[ch])
        return *direct[ch];
    auto& map = antialias ? aa_ : plain_;
    auto it = map.find(ch);
    if (it == map.end())
        it = map.emplace(ch, renderFirst(ch, antialias)).first;
    // The map's elements stay where they are as it grows.
    if (ch < kDirect)
        direct[ch] = &it->second;
    return it->second;
}

GlyphMask FontEntry::renderFirst(char32_t ch, bool antialias) {
    int& raw = rawMatches_[antialias ? 1 : 0];
    if (raw >= 0)
        return render(ch, antialias, raw == 1);
    GlyphMask drawn = render(ch, antialias, false);
    const GlyphMask viaRaw = render(ch, antialias, true);
    raw = drawn.left == viaRaw.left && drawn.top == viaRaw.top && drawn.width == viaRaw.width &&
          drawn.height == viaRaw.height && drawn.coverage == viaRaw.coverage;
    return drawn;
}

GlyphMask FontEntry::render(char32_t ch, bool antialias, bool viaRawFont) const {
    GlyphMask g;
    const QString text = textOf(ch);
    g.advance = const_cast<FontEntry*>(this)->advance(ch);
    if (tooLarge_)
        return g; // drawn directly by the raster
    g.cached = true;
    // Ink may reach outside the advance box (italics, overhangs): render with a margin.
    const bool bmp = ch < 0x10000 && !QChar::isSurrogate(ch);
    const QRect br = bmp ? metrics_.boundingRect(QChar(char16_t(ch))) : metrics_.boundingRect(text);
    const int pad = 2 + height_ / 4;
    const int w = std::max(1, br.width() + 2 * pad);
    const int h = std::max(1, br.height() + 2 * pad);
    QImage tmp(w, h, QImage::Format_ARGB32_Premultiplied);
    tmp.setDotsPerMeterX(3780);
    tmp.setDotsPerMeterY(3780);
    tmp.fill(0);
    const int ox = pad - br.left(); // where the text-box origin's baseline point lies
    const int oy = pad - br.top();
    {
        QPainter p(&tmp);
        p.setFont(qfont(antialias));
        p.setPen(QColor(0, 0, 0));
        // Glyph runs through a raw font skip the text layout that drawText does for each call.
        QRawFont& raw = antialias ? aaRaw_ : plainRaw_;
        if (viaRawFont && !raw.isValid())
            raw = QRawFont::fromFont(qfont(antialias));
        const QList<quint32> indexes =
            viaRawFont && raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
        if (indexes.size() == 1 && indexes[0] != 0) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(indexes);
            run.setPositions({QPointF(0, 0)});
            p.drawGlyphRun(QPointF(ox, oy), run);
        } else {
            p.drawText(QPoint(ox, oy), text);
        }
    }
    // Crop to the ink.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(tmp.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (line[x] >> 24) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    if (maxX < 0)
        return g;
    g.width = maxX - minX + 1;
    g.height = maxY - minY + 1;
    g.left = minX - ox;
    g.top = minY - (oy - ascent_);
    g.coverage.resize(std::size_t(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(tmp.constScanLine(minY + y));
        for (int x = 0; x < g.width; ++x)
            g.coverage[std::size_t(y) * g.width + x] = std::uint8_t(line[minX + x] >> 24);
    }
    return g;
}

namespace {
thread_local FontEntry* lastEntry = nullptr;
thread_local GlyphFont lastFont;
} // namespace

FontEntry& FontEntryFor(const GlyphFont& font) {
    // Engines draw long runs in one font: skip the map lookup while it stays the same.
    if (lastEntry && font.size == lastFont.size && font.weight == lastFont.weight &&
        font.italic == lastFont.italic && font.face == lastFont.face)
        return *lastEntry;
    auto& map = entries();
    FontKey key{font.size, font.weight, font.italic, font.face};
    auto it = map.find(key);
    if (it == map.end()) {
        // The first font of all installs the face substitutes if need be.
        InstallFontSubstitutions();
        if (map.size() >= kMaxFontEntries)
            map.clear();
        it = map.emplace(key, std::make_unique<FontEntry>(font)).first;
    }
    lastEntry = it->second.get();
    lastFont = font;
    return *lastEntry;
}

void ClearGlyphCache() {
    lastEntry = nullptr;
    entries().clear();
}

} // namespace quill
