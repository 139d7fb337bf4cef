/*
 * Checks the colour helpers: conversions between TColor and Color32, the channel accessors,
 * Lightness32 and Intensity32, conversion from RGB to HSL, and the rounding helpers. In a TColor,
 * red sits in the low byte; in a Color32, blue sits in the low byte with alpha on top.
 */
#include <gtest/gtest.h>

#include "raster/Color.h"
#include "raster/Rounding.h"

using namespace quill;

TEST(RasterColor, TColorAndColor32SwapRedAndBlue) {
    // 0x123456 has red 0x56, green 0x34 and blue 0x12; converting swaps red and blue and adds an
    // opaque alpha, giving 0xFF563412.
    EXPECT_EQ(TColorToColor32(0x123456), 0xFF563412u);
    EXPECT_EQ(TColorToColor32(0xFF123456), 0xFF563412u); // the unused top byte is ignored
    EXPECT_EQ(Color32ToTColor(0x80563412), 0x123456u);   // alpha dropped
    // Dropping alpha 0x00 from white still gives full white, so a transparent pixel converts to
    // its colour alone.
    EXPECT_EQ(Color32ToTColor(0x00FFFFFF), kWhite);
    for (const TColor c : {0x000000u, 0xFFFFFFu, 0x0000FFu, 0xFF0000u, 0x91ABB5u})
        EXPECT_EQ(Color32ToTColor(TColorToColor32(c)), c);
    EXPECT_EQ(RedOf(MakeTColor(1, 2, 3)), 1);
    EXPECT_EQ(BlueOf(MakeTColor(1, 2, 3)), 3);
    // The arguments go alpha, red, green, blue, each in its own byte from high to low.
    EXPECT_EQ(MakeColor32(4, 1, 2, 3), 0x04010203u);
}

TEST(RasterColor, LightnessAndIntensity) {
    // Lightness is the mean of the largest and smallest channel with alpha ignored: (0x30 + 0x10)
    // / 2 = 0x20, and (255 + 0) / 2 truncates to 127.
    EXPECT_EQ(Lightness32(0xFF102030), (0x30 + 0x10) / 2);
    EXPECT_EQ(Lightness32(0x00FF0000), 127);
    EXPECT_EQ(Intensity32(0xFFFFFFFF), 255);
    EXPECT_EQ(Intensity32(0xFF808080), 128);
    // Pure green gives (255 * 174) >> 8 = 173, so green counts for 174 out of 256.
    EXPECT_EQ(Intensity32(0xFF00FF00), (255 * 174) >> 8);
}

namespace {
// Expected H is in degrees, and S and L are fractions between 0 and 1, for channels from 0 to 255.
struct HSLCase {
    int r, g, b;
    float h, s, l;
};
void PrintTo(const HSLCase& c, std::ostream* os) { *os << c.r << "," << c.g << "," << c.b; }

class RGBToHSL : public ::testing::TestWithParam<HSLCase> {};
} // namespace

// Apart from matching the table, the hue must always lie in the range [0, 360).
TEST_P(RGBToHSL, Converts) {
    const HSLCase c = GetParam();
    const HSLReal out = RGBToHSLReal(c.r, c.g, c.b);
    EXPECT_NEAR(out.H, c.h, 1e-3) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(out.S, c.s, 1e-4) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(out.L, c.l, 1e-4) << c.r << "," << c.g << "," << c.b;
    EXPECT_GE(out.H, 0.0f);
    EXPECT_LT(out.H, 360.0f);
}

// L is (max + min) / 510, so grey 128 gives 256 / 510. For 255,0,1 the hue is 60 * (0 - 1) / 255 =
// -0.2353, which wraps to 359.7647. S is delta / (max + min) when L <= 0.5 (150 / 250 = 0.6 for
// 200,100,50), otherwise delta / (510 - max - min) (127 / 127 = 1 for 255,128,128).
INSTANTIATE_TEST_SUITE_P(
    , RGBToHSL,
    ::testing::Values(HSLCase{255, 0, 0, 0, 1, 0.5f}, HSLCase{0, 0, 255, 240, 1, 0.5f},
                      HSLCase{0, 255, 0, 120, 1, 0.5f}, HSLCase{0, 0, 0, 0, 0, 0},
                      HSLCase{255, 255, 255, 0, 0, 1}, HSLCase{128, 128, 128, 0, 0, 256 / 510.0f},
                      HSLCase{255, 0, 255, 300, 1, 0.5f}, // negative hue wraps
                      HSLCase{255, 0, 1, 359.7647f, 1, 0.5f},
                      HSLCase{200, 100, 50, 20, 0.6f, 0.4902f},   // L <= 0.5
                      HSLCase{255, 128, 128, 0, 1, 383 / 510.0f}, // L > 0.5
                      HSLCase{100, 200, 150, 150, 100 / 210.0f, 300 / 510.0f},
                      HSLCase{10, 20, 200, 236.8421f, 190 / 210.0f, 210 / 510.0f}),
    [](const auto& info) {
        // The suite prefix is empty, so each case is named after its channels, for example
        // rgb255_0_0.
        return "rgb" + std::to_string(info.param.r) + "_" + std::to_string(info.param.g) + "_" +
               std::to_string(info.param.b);
    });

namespace {
struct RoundCase {
    double v;
    long round, trunc;
};
} // namespace

// Round sends exact halves to the even neighbour on both sides of zero (2.5 gives 2, 3.5 gives 4,
// -2.5 gives -2, 0.5 gives 0), while Trunc drops the fraction towards zero.
TEST(RasterRounding, HalvesGoToTheEvenNeighbourAndTruncGoesTowardZero) {
    const RoundCase cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 3},
        {437.5, 438, 437},
        {-1.5, -2, -1},
        {-2.5, -2, -2},
        {0.5, 0, 0},
        {-0.5, 0, 0},
        {1.4999, 1, 1},
        {1.5001, 2, 1},
        {-1.7, -2, -1},
        {1e9 + 0.5, 1000000000, 1000000000},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(Round(c.v), c.round) << c.v;
        EXPECT_EQ(Trunc(c.v), c.trunc) << c.v;
    }
    // Round64 keeps ties-to-even beyond 32 bits, and Div truncates towards zero, so -7 / 2 is -3
    // and not -4.
    EXPECT_EQ(Round64(5000000000.5), 5000000000LL);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
}
