/*
 * Checks the rotated-text drawing, the random font change and the word-wrap helper on in-memory
 * rasters. EffectiveRotatedAngle nudges quarter turns by one tenth of a degree, depending on which
 * rounding the caller uses. FindInk measures the non-white pixels a drawing leaves, which is how
 * the drawing tests judge position, direction and colour. The random tests seed the generator
 * first, so their counts repeat on every run.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "raster/GlyphDraw.h"
#include "raster/Random.h"

using namespace quill;
using namespace quill::test;

namespace {
// Angles are in tenths of a degree; one tenth is added when the angle divided by ten, rounded or
// truncated as the flag says, is a whole multiple of 90.
struct AngleCase {
    int angle;
    int rounded;   // drawn angle with the Round test (raster, metafile)
    int truncated; // drawn angle with the Trunc test (picture canvas)
};
} // namespace

// 3600 and -900 count as quarter turns too, while 450 (45 degrees) and 15 are left unchanged.
TEST(EffectiveRotatedAngle, WholeQuarterTurnsGetOneTenthMore) {
    // clang-format off
    const AngleCase cases[] = {
        {0, 1, 1}, {900, 901, 901}, {1800, 1801, 1801}, {2700, 2701, 2701}, {-900, -899, -899},
        {3600, 3601, 3601},
        {905, 906, 906},   // Round(90.5) = 90 (to even), Trunc(90.5) = 90
        {-15, -15, -15},   // Round(-1.5) = -2, Trunc(-1.5) = -1: neither is a quarter turn
        {895, 896, 895},   // Round(89.5) = 90, Trunc(89.5) = 89
        {5, 6, 6},         // Round(0.5) = 0, Trunc(0.5) = 0
        {-5, -4, -4},      // Round(-0.5) = 0, Trunc(-0.5) = 0
        {15, 15, 15}, {450, 450, 450},
    };
    // clang-format on
    for (const AngleCase& c : cases) {
        EXPECT_EQ(EffectiveRotatedAngle(c.angle, false), c.rounded) << c.angle;
        EXPECT_EQ(EffectiveRotatedAngle(c.angle, true), c.truncated) << c.angle;
    }
}

namespace {
// The bounds start at values no pixel can reach, so a raster without ink keeps count 0 and bounds
// that make no sense.
struct Ink {
    int count = 0;
    double cx = 0, cy = 0; // centre of the ink's bounding box
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    double meanYLeft = 0, meanYRight = 0; // mean row of the ink left and right of the centre
};

// Makes two passes: the first finds the bounding box of all non-white pixels, and the second
// splits the ink at the box's centre column to compare the mean rows of each half. Pixels exactly
// on the centre column count as right.
Ink FindInk(const Raster& r) {
    Ink ink;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (r.pixel(x, y) != 0xFFFFFFFF) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    ink.cx = (ink.minX + ink.maxX) / 2.0;
    ink.cy = (ink.minY + ink.maxY) / 2.0;
    double sumL = 0, sumR = 0;
    int nL = 0, nR = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (r.pixel(x, y) != 0xFFFFFFFF) {
                if (x < ink.cx) {
                    sumL += y;
                    ++nL;
                } else {
                    sumR += y;
                    ++nR;
                }
            }
    // A half without ink gets a mean of 0 instead of a division by zero.
    ink.meanYLeft = nL ? sumL / nL : 0;
    ink.meanYRight = nR ? sumR / nR : 0;
    return ink;
}

// A white 240 by 240 canvas with a 28-point blue Arial font, large enough for six letters turned
// in any direction.
Raster Canvas() {
    Raster r = Filled(240, 240, 0xFFFFFFFF);
    r.font.face = "Arial";
    r.font.size = 28;
    r.font.color = MakeTColor(0, 0, 255);
    return r;
}
} // namespace

// Both drawing paths, the one with rounded angles and the bitmap one with truncated angles, must
// centre the ink's box within 3.5 pixels of the point at every angle. -15 stands for -1.5 degrees.
TEST(DrawRotatedText32, InkIsCentredOnThePointAtEveryAngle) {
    // "HIH" is symmetric about the centre of its text box in both directions, near enough.
    for (const int angle : {0, 300, 450, 900, 1350, 1800, 2700, -15, -900}) {
        for (const bool truncating : {false, true}) {
            Raster r = Canvas();
            if (truncating)
                DrawRotatedTextBitmap(r, angle, 120, 110, false, false, u"HIH");
            else
                DrawRotatedText32(r, angle, 120, 110, false, false, u"HIH");
            const Ink ink = FindInk(r);
            // Requiring more than 50 inked pixels ensures the bounds come from real text, not from
            // the empty-raster sentinels.
            ASSERT_GT(ink.count, 50) << "angle " << angle;
            EXPECT_NEAR(ink.cx, 120, 3.5) << "angle " << angle << " trunc " << truncating;
            EXPECT_NEAR(ink.cy, 110, 3.5) << "angle " << angle << " trunc " << truncating;
        }
    }
}

TEST(DrawRotatedText32, TurnsClockwiseOnScreenInTheFontColourWithoutAntialiasing) {
    Raster flat = Canvas();
    DrawRotatedText32(flat, 0, 120, 120, false, false, u"HHHHHH");
    const Ink a = FindInk(flat);
    // A box more than twice as wide as it is tall shows horizontal text at angle 0, and the
    // reverse shows upright text at 900.
    EXPECT_GT(a.maxX - a.minX, 2 * (a.maxY - a.minY));

    Raster upright = Canvas();
    DrawRotatedText32(upright, 900, 120, 120, false, false, u"HHHHHH");
    const Ink b = FindInk(upright);
    EXPECT_GT(b.maxY - b.minY, 2 * (b.maxX - b.minX));

    // 30 degrees clockwise: the end of the text lies lower than its start.
    Raster turned = Canvas();
    DrawRotatedText32(turned, 300, 120, 120, false, false, u"HHHHHH");
    const Ink c = FindInk(turned);
    // Rows grow downwards, so a right half lying more than 20 rows lower means the turn is
    // clockwise on screen.
    EXPECT_GT(c.meanYRight, c.meanYLeft + 20);

    // Every pixel must be pure white or exactly the font colour: any blended value would mean
    // antialiased edges.
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            const Color32 p = turned.pixel(x, y);
            ASSERT_TRUE(p == 0xFFFFFFFF || p == TColorToColor32(turned.font.color))
                << std::hex << p << " at " << std::dec << x << "," << y;
        }
}

// The call leaves the raster's font bold (weight 800) and italic while keeping its face and size,
// and a later call with both flags false clears them again.
TEST(DrawRotatedText32, TheSurfaceKeepsTheRotatedFont) {
    Raster r = Canvas();
    DrawRotatedText32(r, 450, 100, 100, true, true, u"x");
    EXPECT_EQ(r.font.weight, 800);
    EXPECT_TRUE(r.font.italic);
    EXPECT_EQ(r.font.face, "Arial");
    EXPECT_EQ(r.font.size, 28);
    DrawRotatedText32(r, 450, 100, 100, false, false, u"x");
    EXPECT_FALSE(r.font.bold());
    EXPECT_FALSE(r.font.italic);
}

// Text drawn far outside the raster and empty text must both leave it untouched; the 1 by 1 raster
// only has to survive the call.
TEST(DrawRotatedText32, TextOffTheRasterOrEmptyIsHarmless) {
    Raster r = Canvas();
    DrawRotatedText32(r, 450, -500, 9000, false, false, u"HIH");
    DrawRotatedText32(r, 450, 100, 100, false, false, u"");
    EXPECT_EQ(FindInk(r).count, 0);
    Raster tiny(1, 1);
    DrawRotatedTextBitmap(tiny, 2700, 0, 0, true, false, u"WWW");
}

// At position 10 the face always changes, and 3000 draws from the seeded generator reach all of
// the first 18 faces and never the 19th.
TEST(RandomFontChange, DrawsOnlyFromTheFirstEighteenFaces) {
    SeedRandom(99);
    Raster r;
    std::set<QString> seen;
    for (int i = 0; i < 3000; ++i) {
        r.font.face = "Verdana";
        RandomFontChange(r, U'a', 10, false);
        // At position 10 the face changes every time, and never to the nineteenth face.
        ASSERT_NE(r.font.face, "Verdana") << "call " << i;
        ASSERT_TRUE(FontList().indexOf(r.font.face) >= 0 && FontList().indexOf(r.font.face) < 18)
            << r.font.face.toStdString();
        seen.insert(r.font.face);
    }
    EXPECT_EQ(seen.size(), 18u);
}

// Counts face changes over 1000 calls. Position 0 never changes the face, position 10 always does,
// position 5 does about half the time and position 1 about one time in ten. With dynamic words on,
// only a space can trigger a change.
TEST(RandomFontChange, PositionGivesTheChanceInTenAndDynamicWordsWaitForASpace) {
    SeedRandom(5);
    Raster r;
    auto changes = [&](char32_t ch, int position, bool dynamicWords) {
        int n = 0;
        for (int i = 0; i < 1000; ++i) {
            r.font.face = "Verdana";
            RandomFontChange(r, ch, position, dynamicWords);
            n += r.font.face != "Verdana";
        }
        return n;
    };
    EXPECT_EQ(changes(U'a', 0, false), 0);
    EXPECT_EQ(changes(U'a', 10, true), 0);
    EXPECT_EQ(changes(U'.', 10, true), 0);
    EXPECT_EQ(changes(U' ', 10, true), 1000);
    EXPECT_EQ(changes(U' ', 10, false), 1000);
    const int half = changes(U'a', 5, false);
    EXPECT_GT(half, 420);
    EXPECT_LT(half, 580);
    const int one = changes(U'a', 1, false);
    EXPECT_GT(one, 60);
    EXPECT_LT(one, 140);
}

// Positions are 1-based: s = 4 is the first 'b', and the word measured runs up to and including
// the following space. A move drops the row by lineDistance (50 to 80) and sets x back to
// fontSize.
TEST(KeepWordTogether, MovesToTheNextRowOnlyWhenTheWordDoesNotFit) {
    Raster target = Filled(300, 200, 0xFFFFFFFF);
    target.font.face = "Arial";
    target.font.size = 20;
    const std::u32string line = U"aa bbbb cc";
    const int lineDistance = 30, fontSize = 20;
    struct Case {
        int s;
        std::u32string word; // what must fit on the row
        bool spaceOnly;      // s is at a space: nothing moves however far right x is
    };
    const Case cases[] = {
        {1, U"aa ", false},  {2, U"a ", false}, {4, U"bbbb ", false}, {6, U"bb ", false},
        {9, U"cc", false},   {10, U"c", false}, {3, U"", true},       {8, U"", true},
        {0, U"aa b", false}, // the break before the line counts as the start of the first word
    };
    for (const Case& c : cases) {
        const int w = c.spaceOnly ? 0 : target.textWidth(FromUcs4(c.word));
        // The x values straddle the edge: 300 - w - 1 still fits, while 300 - w moves, because
        // text ending exactly at the raster's width counts as not fitting.
        for (const int x : {0, 300 - w - 1, 300 - w, 299, 400}) {
            int xx = x, yy = 50;
            KeepWordTogether(target, line, c.s, yy, xx, lineDistance, fontSize);
            const bool moves = !c.spaceOnly && w + x >= 300;
            EXPECT_EQ(yy, moves ? 80 : 50) << "s " << c.s << " x " << x << " w " << w;
            EXPECT_EQ(xx, moves ? fontSize : x) << "s " << c.s << " x " << x;
        }
    }
}

// Ten w's never fit in 60 pixels, so each call moves down 30 rows until y reaches the raster
// height of 100, where it stops; 20 calls make only 3 moves.
TEST(KeepWordTogether, AWordWiderThanARowMovesAgainUntilTheBottom) {
    Raster target = Filled(60, 100, 0xFFFFFFFF);
    target.font.face = "Arial";
    target.font.size = 20;
    const std::u32string line = U"wwwwwwwwww";
    int x = 20, y = 10, moves = 0;
    for (int i = 0; i < 20; ++i) {
        const int before = y;
        KeepWordTogether(target, line, 1, y, x, 30, 20);
        moves += y != before;
    }
    EXPECT_EQ(moves, 3); // 10 -> 40 -> 70 -> 100, where the bottom stops it
    EXPECT_EQ(y, 100);
    // Past the last character and on an empty line nothing is measured beyond the text.
    int x2 = 0, y2 = 0;
    KeepWordTogether(target, U"", 0, y2, x2, 30, 20);
    KeepWordTogether(target, line, 50, y2, x2, 30, 20);
}
