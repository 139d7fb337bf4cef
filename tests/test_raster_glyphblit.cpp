#include <gtest/gtest.h>
#include <vector>

#include "raster/GlyphBlit.h"

using namespace quill;

namespace {

// The blend written out per channel, as the glyphs were drawn before the rows were blended four
// pixels at a time.
Color32 reference(Color32 d, int a, Color32 colour) {
    if (a == 0)
        return d;
    if (a == 255)
        return colour | 0xFF000000u;
    const int ia = 255 - a;
    return MakeColor32(a + (AlphaOf32(d) * ia + 127) / 255,
                       (RedOf32(colour) * a + RedOf32(d) * ia + 127) / 255,
                       (GreenOf32(colour) * a + GreenOf32(d) * ia + 127) / 255,
                       (BlueOf32(colour) * a + BlueOf32(d) * ia + 127) / 255);
}

// Every coverage over pixels of every kind (opaque, see-through, extremes), in rows of odd
// lengths so that both the four-pixel steps and the pixels after them are used.
TEST(GlyphBlit, BlendingEqualsTheChannelFormulaForEveryCoverage) {
    const Color32 pixels[] = {0xFFFFFFFFu, 0x00000000u, 0xFF000000u, 0x80FF8000u,
                              0x7F123456u, 0xFFFEFDFCu, 0x01010101u};
    const Color32 colours[] = {0xFF000000u, 0x00FFFFFFu, 0xFF3A7BD5u, 0x12808080u};
    for (const Color32 colour : colours)
        for (const Color32 pixel : pixels)
            for (int length : {1, 4, 7, 13}) {
                for (int first = 0; first < 256; first += length) {
                    std::vector<std::uint8_t> coverage(std::size_t(length), 0);
                    std::vector<Color32> row(std::size_t(length), pixel);
                    for (int i = 0; i < length; ++i)
                        coverage[std::size_t(i)] = std::uint8_t(std::min(255, first + i));
                    BlendCoverage(row.data(), coverage.data(), length, colour);
                    for (int i = 0; i < length; ++i)
                        ASSERT_EQ(row[std::size_t(i)],
                                  reference(pixel, coverage[std::size_t(i)], colour))
                            << std::hex << "pixel " << pixel << " colour " << colour << std::dec
                            << " coverage " << int(coverage[std::size_t(i)]);
                }
            }
}

TEST(GlyphBlit, StampingSetsTheOpaqueColourWhereverThereIsInk) {
    const std::uint8_t coverage[] = {0, 1, 128, 255, 0, 7};
    std::vector<Color32> row(6, 0x11223344u);
    StampCoverage(row.data(), coverage, 6, 0x00ABCDEFu);
    EXPECT_EQ(row, (std::vector<Color32>{0x11223344u, 0xFFABCDEFu, 0xFFABCDEFu, 0xFFABCDEFu,
                                         0x11223344u, 0xFFABCDEFu}));
}

} // namespace
