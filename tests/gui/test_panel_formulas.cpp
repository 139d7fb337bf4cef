/*
 * Pins the panel formulas to fixed inputs and expected outputs, case by case. The size text
 * changes its number format only after passing 10, 1000 and 10000 Mb. The estimated size follows
 * whichever size bar belongs to the mode. The font-size light turns at limits that scale with the
 * result's height. The characters-per-line count comes from the text slider and font.
 */
#include <gtest/gtest.h>

#include "tests/TestSupport.h"
#include "ui/PanelFormulas.h"

namespace quill::test {

// The value exactly at a threshold keeps the lower format: 10.0 stays "10.0 Mb" and 1000.0 stays
// "1000 Mb", while 10.01 and 1000.5 switch.
TEST(PanelFormulas, SizeTextThresholdsAreStrict) {
    const std::pair<float, const char*> rows[] = {
        {0.8f, " Size: 0.8 Mb"},       {10.0f, " Size: 10.0 Mb"},    {10.01f, " Size:  10 Mb"},
        {999.0f, " Size: 999 Mb"},     {1000.0f, " Size: 1000 Mb"},  {1000.5f, " Size: 1.00 Gb"},
        {10000.0f, " Size: 10.00 Gb"}, {10001.0f, " Size: 10.0 Gb"},
    };
    for (const auto& [mb, text] : rows)
        EXPECT_EQ(ui::SizePanelText(mb, QStringLiteral("Size")), QLatin1String(text)) << mb;
}

TEST(PanelFormulas, EstimatedSizeUsesTheActiveModesMultiplier) {
    Panel p;
    p.SizeBar = 4;  // x2
    p.SizeBar2 = 2; // x1
    p.SizeBar3 = 6; // x3
    const QSize source(1024, 1024);
    // The expected values fit 3 Mb for a 1024×1024 source times the multiplier squared: 3×2²=12,
    // 3×1²=3, and 3×3²=27 for both Word and Crazy, which read SizeBar3.
    EXPECT_FLOAT_EQ(ui::EstimatedSizeMB(kMosaicMode, p, source), 12.0f);
    EXPECT_FLOAT_EQ(ui::EstimatedSizeMB(kASCIIMode, p, source), 3.0f);
    EXPECT_FLOAT_EQ(ui::EstimatedSizeMB(kWordMode, p, source), 27.0f);
    EXPECT_FLOAT_EQ(ui::EstimatedSizeMB(kCrazyMode, p, source), 27.0f);
}

// A result 1000 pixels high: red below about 6.4, green above about 10.1, yellow between.
TEST(PanelFormulas, FontSizeLightBoundaries) {
    using ui::SizeLight;
    const std::tuple<int, int, SizeLight> rows[] = {
        {1000, 6, SizeLight::Red},     {1000, 7, SizeLight::Yellow},
        {1000, 10, SizeLight::Yellow}, {1000, 11, SizeLight::Green},
        {4000, 20, SizeLight::Red},    {4000, 21, SizeLight::Yellow},
        {4000, 24, SizeLight::Yellow}, {4000, 25, SizeLight::Green},
        {0, 8, SizeLight::Green}, // no picture: r = -72, g = -70
    };
    // The second argument stays 2 throughout, and each pair of rows sits on either side of one
    // boundary.
    for (const auto& [height, font, light] : rows)
        EXPECT_EQ(ui::UpdateLEDs(height, 2, font), light) << height << " " << font;
}

TEST(PanelFormulas, CharactersPerLine) {
    Panel p;
    p.SizeBar2 = 2;
    p.FontSizeBar2 = 16;
    EXPECT_EQ(ui::CharsPerLine(p, 1200), 50);
    p.SizeBar2 = 3; // 3 / 3 * 100 / 8 = 12.5: halves go to the even neighbour
    p.FontSizeBar2 = 8;
    EXPECT_EQ(ui::CharsPerLine(p, 100), 12);
}

} // namespace quill::test
