/*
 * Tests the raster effects on small hand-built images whose expected pixels can be worked out by
 * hand. `greyRow` builds a one-pixel-high grey image with alpha 200, so that a changed alpha would
 * show, and `reds` reads back the red channel of one row.
 */
#include <QSet>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "raster/Effects.h"

using namespace quill;
using namespace quill::test;

namespace {

QImage greyRow(std::initializer_list<int> values) {
    QImage img(int(values.size()), 1, QImage::Format_ARGB32);
    int x = 0;
    for (int v : values)
        img.setPixel(x++, 0, qRgba(v, v, v, 200));
    return img;
}

std::vector<int> reds(const QImage& img, int y = 0) {
    std::vector<int> out;
    for (int x = 0; x < img.width(); ++x)
        out.push_back(qRed(img.pixel(x, y)));
    return out;
}

TEST(Effects, SharpenFilterWeightsAndDivisor) {
    TFilter f;
    MakeSharpenFilter(f, 3);
    // The weights are in row order. With strength k, the left column is -k and the right column is
    // k, and the centre is also k.
    EXPECT_EQ(f.weights, (std::array<std::int32_t, 9>{-3, 0, 3, -3, 3, 3, -3, 0, 3}));
    EXPECT_EQ(f.divisor, 1);
}

TEST(Effects, ConvolutionRepeatsEdgesTakesAbsoluteValueAndClamps) {
    TFilter sharpen;
    MakeSharpenFilter(sharpen, 1);
    // One row: the rows above and below repeat it, so each pixel is -3L + C + 3R.
    QImage rising = greyRow({10, 20, 40});
    Convolve3x3(rising, sharpen);
    // 10, 20, 40 give -30 + 10 + 60 = 40, -30 + 20 + 120 = 110 and -30 + 40 + 120 = 100, the edge
    // pixels repeated.
    EXPECT_EQ(reds(rising), (std::vector<int>{40, 110, 100}));
    QImage falling = greyRow({200, 10, 0});
    Convolve3x3(falling, sharpen);
    EXPECT_EQ(reds(falling), (std::vector<int>{255, 255, 30})); // |-370|, |-590|, |-30|
    EXPECT_EQ(qAlpha(falling.pixel(0, 0)), 200);

    struct Case {
        int centre, divisor, expected;
    };
    // Applied to 5, a centre of 3 over divisor 2 gives 15 / 2 = 7. A divisor of 0 leaves 15, as if
    // it were 1. A centre of -1 gives -5, taken as 5.
    for (const Case& c : {Case{3, 2, 7}, Case{3, 0, 15}, Case{-1, 1, 5}}) {
        TFilter f;
        f.weights[4] = c.centre;
        f.divisor = c.divisor;
        QImage img = greyRow({5});
        Convolve3x3(img, f);
        EXPECT_EQ(qRed(img.pixel(0, 0)), c.expected) << c.centre << "/" << c.divisor;
    }
}

TEST(Effects, NegativeAndGammaKeepAlpha) {
    QImage img = greyRow({0, 64, 255});
    Negative(img);
    EXPECT_EQ(reds(img), (std::vector<int>{255, 191, 0}));
    // Only the colour is inverted; the alpha of 200 stays.
    EXPECT_EQ(qAlpha(img.pixel(1, 0)), 200);

    QImage g1 = greyRow({0, 64, 255});
    GammaCorrect(g1, 1.0);
    EXPECT_EQ(reds(g1), (std::vector<int>{0, 64, 255}));
    QImage g2 = greyRow({0, 64, 255});
    GammaCorrect(g2, 2.0); // 255 * (64/255)^0.5 = 127.75
    EXPECT_EQ(reds(g2), (std::vector<int>{0, 128, 255}));
}

TEST(Effects, FloydSteinbergDiffusesTheErrorAlongTheRow) {
    QImage img = greyRow({100, 100, 100, 100});
    DitherFloydSteinberg(img);
    // The first pixel goes black, and the error carried to the right turns the second white; the
    // last two stay black.
    EXPECT_EQ(reds(img), (std::vector<int>{0, 255, 0, 0}));
    QImage half(16, 16, QImage::Format_ARGB32);
    half.fill(qRgb(128, 128, 128));
    DitherFloydSteinberg(half);
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = half.pixel(x, y);
            // Dithering leaves only pure black or pure white pixels.
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
            white += p == qRgb(255, 255, 255);
        }
    // Mid grey should give about half white: 128 of 256, within 8.
    EXPECT_NEAR(white, 128, 8);
}

TEST(Effects, IsolatedBlackGroupsUpToTheLimitTurnWhite) {
    // . . . . . . .
    // . X . . . X .      a single pixel, a diagonal pair (touching at a corner)
    // . . . . X . .      and a group of three
    // . . . . . . .
    // X X X . . . .
    QImage img(7, 5, QImage::Format_ARGB32);
    img.fill(qRgb(255, 255, 255));
    for (QPoint p :
         {QPoint(1, 1), QPoint(5, 1), QPoint(4, 2), QPoint(0, 4), QPoint(1, 4), QPoint(2, 4)})
        img.setPixel(p, qRgb(0, 0, 0));
    // Pixels touching at a corner count as one group. The single pixel and the diagonal pair are
    // groups of at most 2 and turn white, while the row of three stays.
    RemoveIsolatedPixels(img, 2);
    int black = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            black += img.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_EQ(black, 3);
    EXPECT_EQ(img.pixel(1, 4), qRgb(0, 0, 0));
}

TEST(Effects, SobelFindsTheStepAndTheNegativeDarkensIt) {
    QImage img(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, x < 2 ? qRgb(0, 0, 0) : qRgb(10, 10, 10));
    SobelEdges(img);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(reds(img, y), (std::vector<int>{0, 40, 40, 0})) << "row " << y;
    Negative(img);
    // 255 - 40 = 215 after the negative.
    EXPECT_EQ(reds(img, 1), (std::vector<int>{255, 215, 215, 255}));
}

TEST(Effects, PosterizeKeepsAtMostNColours) {
    QImage two(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            two.setPixel(x, y, x < 4 ? qRgb(0, 0, 0) : qRgb(250, 250, 250));
    QImage kept = two;
    Posterize(kept, 2);
    // An image that already has two colours is left as it was when two are allowed.
    EXPECT_EQ(kept, two);
    QImage one = two;
    Posterize(one, 1);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(one.pixel(x, 3), qRgb(125, 125, 125));

    QImage ramp(64, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixel(x, y, qRgb(x * 4, 255 - x * 4, (x * y) & 0xFF));
    for (int n : {3, 8}) {
        QImage p = ramp;
        Posterize(p, n);
        QSet<QRgb> colours;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                colours.insert(p.pixel(x, y));
        // The colour ramp must come out with at least 2 and at most n distinct colours.
        EXPECT_LE(colours.size(), n);
        EXPECT_GE(colours.size(), 2);
    }
}

} // namespace
