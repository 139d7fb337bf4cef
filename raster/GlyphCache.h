#pragma once
// Memo of rendered glyph coverage masks and advances per font, so that the engines can lay
// hundreds of thousands of characters per second. A glyph rendered once at an integer position
// is the same at every other integer position, so blitting its mask equals drawing it.
#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "raster/Fonts.h"

namespace quill {

struct GlyphMask {
    int advance = 0;
    int left = 0; // mask offset from the text-box origin (top-left corner)
    int top = 0;
    int width = 0; // 0 when the glyph leaves no ink
    int height = 0;
    bool cached = false; // false: too large to keep, draw it directly
    std::vector<std::uint8_t> coverage;
};

class FontEntry {
  public:
    explicit FontEntry(const GlyphFont& font);
    const QFont& qfont(bool antialias) const { return antialias ? aaFont_ : plainFont_; }
    const QFontMetrics& metrics() const { return metrics_; }
    int ascent() const { return ascent_; }
    int height() const { return height_; }
    int advance(char32_t ch);
    const GlyphMask& glyph(char32_t ch, bool antialias);

  private:
    GlyphMask render(char32_t ch, bool antialias, bool viaRawFont) const;
    // The first glyph of each mode also learns whether the raw font draws as drawText does.
    GlyphMask renderFirst(char32_t ch, bool antialias);
    // Whether glyph runs through the raw font draw exactly as drawText does for this font
    // (-1 not yet known); synthetic styles, for one, may differ.
    int rawMatches_[2] = {-1, -1};
    QFont plainFont_;
    QFont aaFont_;
    mutable QRawFont plainRaw_; // made at the first glyph drawn in each mode
    mutable QRawFont aaRaw_;
    QFontMetrics metrics_;
    int ascent_ = 0;
    int height_ = 0;
    bool tooLarge_ = false;
    // Nearly all the engines draw is ASCII: those characters skip the hash lookups.
    static constexpr char32_t kDirect = 128;
    std::array<int, kDirect> directAdvances_;
    std::array<const GlyphMask*, kDirect> directGlyphs_[2] = {};
    std::unordered_map<char32_t, int> advances_;
    std::unordered_map<char32_t, GlyphMask> plain_;
    std::unordered_map<char32_t, GlyphMask> aa_;
};

// The font entry for a glyph font (colour ignored), from the calling thread's own cache. Entries
// live until the cache is trimmed; an entry is used only on the thread that got it.
FontEntry& FontEntryFor(const GlyphFont& font);
// Drops every entry of the calling thread (called when the cache grows large and by tests).
void ClearGlyphCache();

// A 96-dpi device for measurements.
const QImage& MeasureDevice();

// Decodes one character (code point) from a string position, or 0 when the text is not a
// single character.
char32_t SingleCodePoint(QStringView text);

} // namespace quill
