#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>

#include "TestSupport.h"
#include "raster/GlyphCache.h"
#include "raster/Random.h"
#include "raster/Rounding.h"
#include "raster/Sampling.h"

using namespace quill;
using namespace quill::test;

namespace {
constexpr Color32 kClear = 0x00000000;
constexpr TColor kBackground = MakeTColor(10, 20, 30);

GlyphFont Arial(int size) {
    GlyphFont f;
    f.face = QStringLiteral("Arial");
    f.size = size;
    return f;
}
} // namespace

// ---- SampleCell -------------------------------------------------------------------------------

TEST(SampleCell, AllTransparentCellReportsTheBackground) {
    const Raster r = Filled(40, 40, kClear);
    const CellSample s = SampleCell(0, 0, 16, 30, r, kBackground);
    EXPECT_TRUE(s.transparent);
    EXPECT_EQ(s.colour, TColorToColor32(kBackground));
    EXPECT_EQ(s.luminance, (30 + 10) / 2);
}

TEST(SampleCell, TransparencyDividesTheAlphaSumByTwentyFour) {
    // Cell 12 x 12: the steps are 2, so (2, 2) is the first point read.
    for (const int alpha : {12, 13}) {
        Raster r = Filled(20, 20, kClear);
        r.setPixel(2, 2, MakeColor32(alpha, 255, 0, 0));
        const CellSample s = SampleCell(0, 0, 12, 12, r, kBackground);
        EXPECT_EQ(s.transparent, alpha == 12) << "alpha " << alpha;
        // A point that is not fully opaque never enters the colour.
        EXPECT_EQ(s.colour, TColorToColor32(kBackground)) << "alpha " << alpha;
    }
}

TEST(SampleCell, OnlyOpaquePointsEnterTheColourButAllEnterTheAlpha) {
    // Points at x = 2, 4, 6, 8 and y = 2 .. 12: column 2 opaque, the rest half transparent.
    Raster r = Filled(20, 20, MakeColor32(128, 0, 0, 255));
    for (int y = 0; y < 20; ++y)
        r.setPixel(2, y, MakeColor32(255, 200, 100, 50));
    const CellSample s = SampleCell(0, 0, 12, 12, r, kBackground);
    EXPECT_FALSE(s.transparent);
    EXPECT_EQ(s.colour, MakeColor32(255, 200, 100, 50));
    EXPECT_EQ(s.luminance, (200 + 50) / 2);
}

TEST(SampleCell, AverageRoundsHalvesToEven) {
    // Two opaque columns: means of 2.5 and 3.5 go to 2 and 4; the other columns are clear.
    Raster r = Filled(20, 20, kClear);
    for (int y = 0; y < 20; ++y) {
        r.setPixel(2, y, MakeColor32(255, 2, 3, 100));
        r.setPixel(4, y, MakeColor32(255, 3, 4, 101));
    }
    const CellSample s = SampleCell(0, 0, 12, 12, r, kBackground);
    EXPECT_EQ(s.colour, MakeColor32(255, 2, 4, 100));
    EXPECT_FALSE(s.transparent);
}

namespace {
struct StepCase {
    int cellWidth, cellHeight;
    int meanX, meanY; // mean position of the 24 points read from a cell at (0, 0)
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "cell " << c.cellWidth << " x " << c.cellHeight;
}

class SampleCellSteps : public ::testing::TestWithParam<StepCase> {};
} // namespace

TEST_P(SampleCellSteps, PointsLieAtRoundedSixthsAndNeverCollapse) {
    // Every pixel encodes its own position: red = 10 x, green = 10 y.
    Raster r(26, 26);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x)
            r.setPixel(x, y, MakeColor32(255, 10 * x, 10 * y, 0));
    const StepCase c = GetParam();
    const CellSample s = SampleCell(0, 0, c.cellWidth, c.cellHeight, r, kBackground);
    EXPECT_EQ(RedOf32(s.colour), 10 * c.meanX / 2) << "width " << c.cellWidth;
    EXPECT_EQ(GreenOf32(s.colour), 10 * c.meanY / 2) << "height " << c.cellHeight;
}

// meanX and meanY are given doubled: columns 1..4 times the step average 2.5 steps,
// rows 1..6 average 3.5 steps.
INSTANTIATE_TEST_SUITE_P(, SampleCellSteps,
                         ::testing::Values(StepCase{1, 1, 5, 7},     // steps 0 -> 1
                                           StepCase{2, 2, 5, 7},     // Round(1/3) = 0 -> 1
                                           StepCase{3, 3, 5, 7},     // Round(0.5) = 0 -> 1
                                           StepCase{9, 9, 10, 14},   // Round(1.5) = 2
                                           StepCase{15, 15, 10, 14}, // Round(2.5) = 2
                                           StepCase{21, 21, 20, 28}, // Round(3.5) = 4
                                           StepCase{6, 24, 5, 28}),  // steps 1 and 4
                         [](const auto& info) {
                             return "cell" + std::to_string(info.param.cellWidth) + "x" +
                                    std::to_string(info.param.cellHeight);
                         });

TEST(SampleCell, PointsPastTheRightOrBottomEdgeAreSkippedAndCountAsClear) {
    // Cell 6 x 6 at (3, 3) of a 5 x 5 raster: only the point (4, 4) lies inside.
    Raster faint = Filled(5, 5, MakeColor32(3, 0, 0, 0));
    faint.setPixel(4, 4, MakeColor32(12, 0, 0, 0));
    EXPECT_TRUE(SampleCell(3, 3, 6, 6, faint, kBackground).transparent);

    const Raster red = Filled(5, 5, MakeColor32(255, 255, 0, 0));
    const CellSample s = SampleCell(3, 3, 6, 6, red, kBackground);
    EXPECT_FALSE(s.transparent); // 255 / 24 rounds to 11
    EXPECT_EQ(s.colour, MakeColor32(255, 255, 0, 0));

    // Entirely outside, on every side.
    const std::pair<int, int> outside[] = {{5, 0}, {0, 5}, {-100, -100}, {1000, 1000}};
    for (const auto& [x, y] : outside) {
        const CellSample out = SampleCell(x, y, 6, 6, red, kBackground);
        EXPECT_TRUE(out.transparent) << x << "," << y;
        EXPECT_EQ(out.colour, TColorToColor32(kBackground));
    }
}

// ---- MeasureCharMargins -----------------------------------------------------------------------

namespace {
// The margins of one character found by drawing it straight with the toolkit, bypassing the
// raster's glyph masks.
CharMargin ReferenceMargins(const GlyphFont& font, char32_t code) {
    const QFont qf = font.toQFont(false);
    const QFontMetrics fm(qf, &MeasureDevice());
    const QString text = QString::fromUcs4(&code, 1);
    const int w = fm.horizontalAdvance(text), h = fm.height();
    if (w <= 0 || h <= 0)
        return {};
    QImage img(w, h, QImage::Format_ARGB32);
    SetScreenResolution(img);
    img.fill(0xFFFFFFFF);
    {
        QPainter p(&img);
        p.setFont(qf);
        p.setPen(Qt::black);
        p.drawText(QPoint(0, fm.ascent()), text);
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (img.pixel(x, y) != 0xFFFFFFFF) {
                if (top < 0)
                    top = y;
                bottom = h - 1 - y;
            }
    return top < 0 ? CharMargin{} : CharMargin{top, bottom};
}
} // namespace

TEST(MeasureCharMargins, AgreesWithDirectDrawingForEveryPrintableCharacter) {
    // 250 points is past the size whose glyphs are kept as masks: drawn directly instead.
    for (const GlyphFont& font : {Arial(24), Arial(9), Arial(250), [] {
                                      GlyphFont f = Arial(40);
                                      f.face = "Courier New";
                                      f.setBold(true);
                                      f.italic = true;
                                      return f;
                                  }()}) {
        CharMarginTable margins;
        MeasureCharMargins(font, margins);
        for (char32_t c = 32; c <= 126; ++c) {
            const CharMargin want = ReferenceMargins(font, c);
            EXPECT_EQ(margins[c].Top, want.Top)
                << char(c) << " " << font.face.toStdString() << " " << font.size;
            EXPECT_EQ(margins[c].Bottom, want.Bottom)
                << char(c) << " " << font.face.toStdString() << " " << font.size;
        }
    }
}

TEST(MeasureCharMargins, SpaceAndCodesOutsideThePrintableRangeGiveZero) {
    CharMarginTable margins;
    MeasureCharMargins(Arial(24), margins);
    for (const char32_t c : {char32_t(' '), char32_t(0), char32_t(31), char32_t(127),
                             char32_t(0xE9), char32_t(0x20AC)}) {
        EXPECT_EQ(margins[c].Top, 0) << unsigned(c);
        EXPECT_EQ(margins[c].Bottom, 0) << unsigned(c);
    }
    // Top counts from the top and Bottom from the bottom.
    EXPECT_GT(margins['a'].Top, margins['A'].Top);
    EXPECT_GT(margins['a'].Bottom, margins['g'].Bottom);
}

TEST(MeasureCharMargins, InkInTheFirstRowGivesTopZero) {
    // At 6 points the tall strokes of these faces reach the top row of the text box.
    bool sawTopRow = false;
    for (const char* face : {"Arial", "Courier New", "Times New Roman", "Verdana"}) {
        GlyphFont font = Arial(6);
        font.face = face;
        CharMarginTable margins;
        MeasureCharMargins(font, margins);
        for (char32_t c = 33; c <= 126; ++c)
            if (ReferenceMargins(font, c).Top == 0) {
                sawTopRow = true;
                EXPECT_EQ(margins[c].Top, 0) << face << " " << char(c);
            }
    }
    EXPECT_TRUE(sawTopRow) << "no face drew ink in the top row; the case is not exercised";
}

// ---- DynamicGlyphSize -------------------------------------------------------------------------

namespace {
struct DynamicSetup {
    Raster target;
    CharMarginTable margins;
    int fontSize = 24;
    int lineDistance = 30;
    DynamicSetup(int w, int h, Color32 fill) : target(Filled(w, h, fill)) {
        target.font = Arial(fontSize);
        MeasureCharMargins(target.font, margins);
    }
    int expected(int room) const {
        const int hc = target.textHeight(u"a");
        return int(Round(double((hc + room) * fontSize) / hc));
    }
};
} // namespace

TEST(DynamicGlyphSize, AllWhiteOutputGrowsByTheWholeScan) {
    DynamicSetup s(200, 200, 0xFFFFFFFF);
    const int t = s.margins['a'].Top;
    ASSERT_GT(t, 0);
    const int size =
        DynamicGlyphSize(10, 120, u"a", s.target, s.margins, s.fontSize, s.lineDistance);
    EXPECT_EQ(size, s.expected(t + s.lineDistance));
    EXPECT_GT(size, s.fontSize);
    // Near the top the scan runs out of rows: the room reaches up to row 0.
    EXPECT_EQ(DynamicGlyphSize(10, t + 5, u"a", s.target, s.margins, s.fontSize, s.lineDistance),
              s.expected(t + 5));
}

TEST(DynamicGlyphSize, BackgroundWithBlueBelow255CountsAsInkEverywhere) {
    DynamicSetup s(200, 200, 0xFFFFFFFE);
    const int t = s.margins['a'].Top;
    EXPECT_EQ(DynamicGlyphSize(10, 120, u"a", s.target, s.margins, s.fontSize, s.lineDistance),
              s.expected(t));
}

TEST(DynamicGlyphSize, RoomEndsAtTheRowOfTheTwentiethInkPixel) {
    DynamicSetup s(200, 200, 0xFFFFFFFF);
    const int x = 10, y = 120;
    const int t = s.margins['a'].Top;
    // Ten ink pixels three rows up and ten more seven rows up: the twentieth is in the second.
    for (int i = 0; i < 10; ++i) {
        s.target.setPixel(x + i, y - t - 3, 0xFF000000);
        s.target.setPixel(x + 2 * i, y - t - 7, 0xFF0000FF); // blue 255 with red: not ink
        s.target.setPixel(x + 2 * i + 1, y - t - 7, 0xFFFFFF00);
    }
    EXPECT_EQ(DynamicGlyphSize(x, y, u"a", s.target, s.margins, s.fontSize, s.lineDistance),
              s.expected(t + 7));
    // Ink only to the right of the scanned columns is not seen.
    DynamicSetup right(200, 200, 0xFFFFFFFF);
    for (int i = 0; i < 30; ++i)
        right.target.setPixel(x + right.fontSize + 1 + i, y - t - 2, 0xFF000000);
    EXPECT_EQ(DynamicGlyphSize(x, y, u"a", right.target, right.margins, right.fontSize,
                               right.lineDistance),
              right.expected(t + right.lineDistance));
}

TEST(DynamicGlyphSize, NoPixelExaminedGivesTheFontSize) {
    DynamicSetup s(200, 200, 0xFFFFFFFF);
    ASSERT_GT(s.margins['a'].Top, 0);
    // First output row: every scanned row lies above the raster.
    EXPECT_EQ(DynamicGlyphSize(10, 0, u"a", s.target, s.margins, s.fontSize, s.lineDistance),
              s.fontSize);
    // Past the right edge: no column exists.
    EXPECT_EQ(DynamicGlyphSize(200, 120, u"a", s.target, s.margins, s.fontSize, s.lineDistance),
              s.fontSize);
    // Below the bottom edge by more than the scan: no row exists.
    EXPECT_EQ(DynamicGlyphSize(10, 1000, u"a", s.target, s.margins, s.fontSize, s.lineDistance),
              s.fontSize);
}

// ---- ShellSortPaired --------------------------------------------------------------------------

TEST(ShellSortPaired, SortsKeysAndCarriesValues) {
    std::vector<int> keys{0, 3, 1, 2}, values{0, 10, 20, 30};
    ShellSortPaired(keys, values, 3);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(values, (std::vector<int>{0, 20, 30, 10}));
}

TEST(ShellSortPaired, FewerThanTwoEntriesAndEntriesPastNAreUntouched) {
    std::vector<int> keys{9, 5, 1}, values{8, 7, 6};
    ShellSortPaired(keys, values, 1);
    ShellSortPaired(keys, values, 0);
    ShellSortPaired(keys, values, -3);
    EXPECT_EQ(keys, (std::vector<int>{9, 5, 1}));
    EXPECT_EQ(values, (std::vector<int>{8, 7, 6}));

    std::vector<int> k2{-1, 3, 2, 1, -7}, v2{0, 1, 2, 3, 4};
    ShellSortPaired(k2, v2, 3);
    EXPECT_EQ(k2, (std::vector<int>{-1, 1, 2, 3, -7}));
    EXPECT_EQ(v2, (std::vector<int>{0, 3, 2, 1, 4}));
}

TEST(ShellSortPaired, EqualKeysFollowTheGapPasses) {
    // With one gap (N <= 3 gives only gap 1; N = 4 adds a gap of 4 that moves nothing) equal
    // keys keep their order.
    std::vector<int> keys{0, 2, 1, 2, 1}, values{0, 10, 20, 30, 40};
    ShellSortPaired(keys, values, 4);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 1, 2, 2}));
    EXPECT_EQ(values, (std::vector<int>{0, 20, 40, 10, 30}));

    // The gap-4 pass swaps the first and the fifth entry past the three equal keys between
    // them, so the sort is not stable overall; the lines of equal length that the word art
    // picks from come out in this order.
    std::vector<int> k5{0, 2, 2, 2, 2, 1}, v5{0, 10, 20, 30, 40, 50};
    ShellSortPaired(k5, v5, 5);
    EXPECT_EQ(k5, (std::vector<int>{0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(v5, (std::vector<int>{0, 50, 20, 30, 40, 10}));
}

TEST(ShellSortPaired, LargeInputIsSortedWithEveryValueOnItsKey) {
    SeedRandom(7);
    for (const int n : {2, 5, 13, 14, 40, 41, 1000}) {
        std::vector<int> keys(n + 1), values(n + 1), original(n + 1);
        for (int i = 1; i <= n; ++i) {
            keys[i] = original[i] = Random(50) - 10;
            values[i] = i;
        }
        ShellSortPaired(keys, values, n);
        EXPECT_TRUE(std::is_sorted(keys.begin() + 1, keys.end())) << "n " << n;
        std::vector<int> seen = values;
        std::sort(seen.begin() + 1, seen.end());
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(seen[i], i) << "n " << n; // a permutation of the indexes
            EXPECT_EQ(original[values[i]], keys[i]) << "n " << n << " at " << i;
        }
    }
}

// ---- BlendOverSample --------------------------------------------------------------------------

TEST(BlendOverSample, OpaqueWhiteStaysAndOtherPixelsMixWithTheSampleAlpha) {
    struct Case {
        Color32 target, sample, expected;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0x80102030, 0xFFFFFFFF}, // opaque white is never touched
        {0xFF000000, 0xFF6080A0, 0xFF000000}, // opaque sample: the character wins
        {0xFF000000, 0x006080A0, 0x006080A0}, // clear sample: the sample shows, still clear
        {0x00FFFFFF, 0xFF6080A0, 0xFF6080A0}, // a clear character shows the sample
        {0xFFFEFFFF, 0xFF000000, 0xFFFEFFFF}, // near-white is not white
        // alpha 128: 200 * 128/255 + 0 * 127/255 = 100.4; the result keeps the sample's alpha
        {0xFFC8C8C8, 0x80000000, 0x80646464},
        {0x80FF0000, 0xFF0000FF, MakeColor32(255, 128, 0, 127)},
    };
    Raster target(int(std::size(cases)), 1), sample(int(std::size(cases)), 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        target.setPixel(i, 0, cases[i].target);
        sample.setPixel(i, 0, cases[i].sample);
    }
    BlendOverSample(target, sample);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Color32 got = target.pixel(i, 0), want = cases[i].expected;
        EXPECT_EQ(AlphaOf32(got), AlphaOf32(want)) << "case " << i << std::hex << " got " << got;
        EXPECT_NEAR(RedOf32(got), RedOf32(want), 1) << "case " << i << std::hex << " got " << got;
        EXPECT_NEAR(GreenOf32(got), GreenOf32(want), 1) << "case " << i;
        EXPECT_NEAR(BlueOf32(got), BlueOf32(want), 1) << "case " << i;
    }
    EXPECT_EQ(sample.pixel(0, 0), cases[0].sample); // the sample is only read
}
