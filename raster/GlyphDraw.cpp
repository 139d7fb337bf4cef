/*
 * Draws text turned about its box centre, picks random faces for the mosaic, and moves words that
 * would overflow a row onto the next one. Both rotated entry points go through drawRotated, which
 * differ only in using Trunc or Round. drawRotated sets the raster font's weight and italic before
 * measuring, so the box it centres is the box that textOutRotated draws.
 */
#include "raster/GlyphDraw.h"

#include <cmath>

#include "raster/Random.h"
#include "raster/Rounding.h"

namespace quill {

QString FromUcs4(std::u32string_view text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

int EffectiveRotatedAngle(int angle, bool truncating) {
    // The angle is tested in whole degrees after rounding or truncating. With rounding, 896
    // becomes 90 degrees and so 897; with truncating it becomes 89 and stays 896. 900 becomes 901
    // either way.
    const long tens = truncating ? Trunc(angle / 10.0) : Round(angle / 10.0);
    return tens % 90 == 0 ? angle + 1 : angle;
}

namespace {
void drawRotated(Raster& surface, int angle, int x, int y, bool bold, bool italic, QStringView text,
                 bool truncating) {
    const int a = EffectiveRotatedAngle(angle, truncating);
    const float t = float(a * M_PI / 1800.0);
    surface.font.weight = bold ? 800 : 400;
    surface.font.italic = italic;
    const double w = surface.textWidth(text);
    const double h = surface.textHeight(text);
    // (dx, dy) is the half-width and half-height vector turned by the angle, from the box origin
    // to its centre. Subtracting it puts that centre at (x, y); at angle 0 it is (w/2, h/2).
    const double dx = std::cos(t) * w / 2 - std::sin(t) * h / 2;
    const double dy = std::sin(t) * w / 2 + std::cos(t) * h / 2;
    const long xo = truncating ? Trunc(x - dx) : Round(x - dx);
    const long yo = truncating ? Trunc(y - dy) : Round(y - dy);
    surface.textOutRotated(double(xo), double(yo), a / 10.0, text);
}
} // namespace

void DrawRotatedText32(Raster& surface, int angle, int x, int y, bool bold, bool italic,
                       QStringView text) {
    drawRotated(surface, angle, x, y, bold, italic, text, false);
}

void DrawRotatedTextBitmap(Raster& surface, int angle, int x, int y, bool bold, bool italic,
                           QStringView text) {
    drawRotated(surface, angle, x, y, bold, italic, text, true);
}

void RandomFontChange(Raster& surface, char32_t ch, int fontChange, bool dynamicWords) {
    if (dynamicWords && ch != U' ')
        return;
    if (Random(10) < fontChange)
        surface.font.face = FontList()[Random(kRandomFontFaces)];
}

void KeepWordTogether(const Raster& target, std::u32string_view line, int s, int& y, int& x,
                      int lineDistance, int fontSize) {
    const int len = int(line.size());
    // Positions are 1-based, and anything outside 1..len reads as NUL, which is not a space.
    auto at = [&](int pos) { return (pos >= 1 && pos <= len) ? line[pos - 1] : U'\0'; };
    if (s >= 1 && at(s) == U' ')
        return;
    int i = s;
    // The scan stops at the next space or at len. The word includes that space, and one more
    // character when s is 0, clamped to the line's end. For example, with "ab cd" and s 4, i
    // reaches 5 and the word is "cd".
    while (at(i) != U' ' && i < len)
        ++i;
    const int start = std::max(1, s);
    const int count = i - s + 1;
    std::u32string_view word;
    if (start <= len)
        word = line.substr(start - 1, std::max(0, std::min(count, len - start + 1)));
    if (target.textWidth(FromUcs4(word)) + x >= target.width() && y < target.height()) {
        y += lineDistance;
        // Resetting x to fontSize restarts the row at a margin one font size wide.
        x = fontSize;
    }
}

} // namespace quill
