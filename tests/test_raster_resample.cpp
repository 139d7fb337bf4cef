#include <gtest/gtest.h>

#include "TestSupport.h"
#include "raster/Resample.h"

using namespace quill;
using namespace quill::test;

namespace {
// The largest difference of any channel between every pixel and `c`.
int MaxDeviation(const Raster& r, Color32 c) {
    int worst = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const Color32 p = r.pixel(x, y);
            worst = std::max(
                {worst, std::abs(AlphaOf32(p) - AlphaOf32(c)), std::abs(RedOf32(p) - RedOf32(c)),
                 std::abs(GreenOf32(p) - GreenOf32(c)), std::abs(BlueOf32(p) - BlueOf32(c))});
        }
    return worst;
}
} // namespace

TEST(ResampleBitmap32, GivesTheRequestedSizeAndKeepsAFlatColourFlat) {
    const int sizes[] = {1, 2, 3, 5, 8, 17, 64};
    for (const Color32 colour : {0xFF336699u, 0x80336699u, 0x00000000u, 0xFFFFFFFFu}) {
        for (const int sw : sizes)
            for (const int sh : {1, 3, 17})
                for (const auto& [nw, nh] : {std::pair{1, 1}, std::pair{2, 7}, std::pair{33, 5},
                                             std::pair{sw * 3, sh}, std::pair{sw, sh * 2}}) {
                    Raster r = Filled(sw, sh, colour);
                    r.font.face = "Courier New";
                    r.font.size = 31;
                    ResampleBitmap32(r, nw, nh);
                    ASSERT_EQ(r.width(), nw) << sw << "x" << sh << " -> " << nw << "x" << nh;
                    ASSERT_EQ(r.height(), nh) << sw << "x" << sh << " -> " << nw << "x" << nh;
                    EXPECT_EQ(r.image().format(), QImage::Format_ARGB32);
                    EXPECT_LE(MaxDeviation(r, colour), 1)
                        << std::hex << colour << std::dec << " " << sw << "x" << sh << " -> " << nw
                        << "x" << nh << "\n"
                        << (r.width() * r.height() <= 64 ? Dump(r) : std::string());
                    EXPECT_EQ(r.font.face, "Courier New"); // the raster keeps its font
                    EXPECT_EQ(r.font.size, 31);
                }
    }
}

TEST(ResampleBitmap32, KeepsAnEdgeBetweenTwoHalves) {
    // Left half black, right half white: after enlarging, the far left stays dark and the far
    // right stays light (a mirrored or shifted result would fail).
    Raster r = Filled(8, 4, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            r.setPixel(x, y, 0xFF000000);
    ResampleBitmap32(r, 32, 16);
    for (int y = 0; y < 16; ++y) {
        EXPECT_LT(RedOf32(r.pixel(2, y)), 40) << Dump(r);
        EXPECT_GT(RedOf32(r.pixel(29, y)), 215) << Dump(r);
    }
}

TEST(ResampleBitmap32, DegenerateSizesDoNotCrash) {
    Raster r = Filled(4, 4, 0xFF102030);
    ResampleBitmap32(r, 0, -5); // sizes below one pixel count as one
    EXPECT_EQ(r.width(), 1);
    EXPECT_EQ(r.height(), 1);

    Raster empty;
    ResampleBitmap32(empty, 10, 10);
    EXPECT_TRUE(empty.isEmpty() || (empty.width() == 10 && empty.height() == 10));
}

TEST(ResampleBitmap, GivesAnOpaqueTwentyFourBitPictureOfTheRequestedSize) {
    for (const auto& [nw, nh] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{40, 30}}) {
        QImage picture(6, 5, QImage::Format_ARGB32);
        picture.fill(0x40123456);
        ResampleBitmap(picture, nw, nh);
        EXPECT_EQ(picture.size(), QSize(nw, nh));
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_FALSE(picture.hasAlphaChannel());
    }
}
