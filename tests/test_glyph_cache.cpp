/*
 * Tests hold the glyph cache to the toolkit's own text drawing. Each character from 33 to 126 is
 * drawn once through a Raster and once with QPainter, in four fonts, with and without
 * anti-aliasing, and the largest channel difference is compared. drawDirect is the reference side.
 * A second test checks that a Raster's width for one character equals the font metrics' advance.
 */
#include <QPainter>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "raster/GlyphCache.h"

using namespace quill;
using namespace quill::test;

namespace {

// Draws one character with the toolkit directly, as the cache must reproduce it.
QImage drawDirect(const GlyphFont& font, bool antialias, const QString& text, QSize size,
                  QPoint at) {
    QImage img(size, QImage::Format_ARGB32);
    SetScreenResolution(img);
    img.fill(0xFFFFFFFF);
    QPainter p(&img);
    const FontEntry& e = FontEntryFor(font);
    p.setFont(font.toQFont(antialias));
    p.setPen(QColor::fromRgb(0x20, 0x40, 0x80));
    // QPainter::drawText takes the baseline, so the ascent is added to put the top of the text at
    // the point the Raster calls take as their top.
    p.drawText(QPoint(at.x(), at.y() + e.ascent()), text);
    return img;
}

TEST(GlyphCache, CachedGlyphsMatchDirectDrawing) {
    struct Case {
        const char* face;
        int size;
        int weight;
        bool italic;
    };
    const Case cases[] = {{"Arial", 16, 700, false},
                          {"Times New Roman", 11, 400, true},
                          {"Courier New", 27, 400, false},
                          {"Comic Sans MS", 9, 800, false}};
    for (const Case& c : cases)
        for (bool antialias : {false, true}) {
            GlyphFont font;
            font.face = c.face;
            font.size = c.size;
            font.weight = c.weight;
            font.italic = c.italic;
            font.color = MakeTColor(0x20, 0x40, 0x80);
            for (char16_t code = 33; code < 127; ++code) {
                const QString text(QChar{code});
                Raster cached = Filled(80, 80, 0xFFFFFFFF);
                cached.font = font;
                // Anti-aliased output goes through renderText with the font's colour given
                // explicitly, and plain output through textOut.
                if (antialias)
                    cached.renderText(17, 11, text, 0xFF204080);
                else
                    cached.textOut(17, 11, text);
                const QImage direct = drawDirect(font, antialias, text, {80, 80}, {17, 11});
                // worst is the largest difference in any one colour channel over the whole 80 × 80
                // square.
                int worst = 0;
                for (int y = 0; y < 80; ++y)
                    for (int x = 0; x < 80; ++x) {
                        const QRgb a = cached.pixel(x, y), b = direct.pixel(x, y);
                        worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                          std::abs(qGreen(a) - qGreen(b)),
                                          std::abs(qBlue(a) - qBlue(b))});
                    }
                // Plain output must match to the pixel. Anti-aliased edges may differ in shade:
                // the toolkit gamma-corrects some fonts' edges on opaque surfaces, the cache
                // blends linearly; the shapes are the same.
                EXPECT_LE(worst, antialias ? 48 : 0)
                    << c.face << " " << c.size << (antialias ? " aa " : " plain ") << "'"
                    << char(code) << "'";
            }
        }
}

TEST(GlyphCache, AdvanceOfOneCharacterEqualsTheStringMeasure) {
    Raster r(1, 1);
    r.font.face = "Arial";
    r.font.size = 13;
    const FontEntry& e = FontEntryFor(r.font);
    // Code 32, the space, is included here: it draws nothing, but its width must still match the
    // advance.
    for (char16_t code = 32; code < 127; ++code)
        EXPECT_EQ(r.textWidth(QString(QChar{code})),
                  e.metrics().horizontalAdvance(QString(QChar{code})));
}

} // namespace
