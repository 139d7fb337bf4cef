/*
 * Tests first check the mask imaging steps pixel by pixel on one-row images, each expected value
 * traced from its formula, and then CountDarkRun on a small white mask. The fixture then runs
 * StartWordArt with a 160 × 120 black picture whose file is gone and a text file of generated
 * lines. Those runs check the minimum line count, where and how large words land, repeat runs
 * under one seed, and that PickWord returns a line of the text.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/WordArt.h"
#include "persist/LanguageFile.h"
#include "raster/Imaging.h"
#include "raster/Random.h"

using namespace quill;
using namespace quill::test;

namespace {

// Pixels are laid out left to right in a one-pixel-high ARGB32 image, so alpha survives into the
// tests.
QImage row(std::initializer_list<QRgb> pixels) {
    QImage img(int(pixels.size()), 1, QImage::Format_ARGB32);
    int x = 0;
    for (QRgb p : pixels)
        img.setPixel(x++, 0, p);
    return img;
}

TEST(WordMaskImaging, GreyContrastAndRangeCastGiveExactValues) {
    QImage g = row({0xFFFF0000, 0xFF00FF00, 0x800000FF, 0xFF102030});
    ConvertToGray(g);
    // (R*61 + G*174 + B*21) shr 8; alpha kept
    EXPECT_EQ(g.pixel(0, 0), 0xFF3C3C3Cu);
    // Green gives 255 × 174 = 44370, shr 8 = 173 (0xAD); blue gives 255 × 21 = 5355, shr 8 = 20
    // (0x14), and the half alpha stays.
    EXPECT_EQ(g.pixel(1, 0), 0xFFADADADu);
    EXPECT_EQ(g.pixel(2, 0), 0x80141414u);
    EXPECT_EQ(g.pixel(3, 0), 0xFF1D1D1Du); // 7552 shr 8

    QImage c = row({0xFF000000, 0xFF400080, 0xFFFFFFFF});
    AdjustContrast(c, -50); // k = 0.5 around 128
    EXPECT_EQ(c.pixel(0, 0), 0xFF404040u);
    // For the second pixel, 0x40 becomes 128 + (64 − 128) × 0.5 = 96 (0x60), 0 becomes 64, and 128
    // stays 128.
    EXPECT_EQ(c.pixel(1, 0), 0xFF604080u);
    EXPECT_EQ(c.pixel(2, 0), 0xFFC0C0C0u); // 127.5 + 64 -> 191.5 -> 192 (half to even)
    AdjustContrast(c, 50);                 // k = 2
    EXPECT_EQ(c.pixel(0, 0), 0xFF000000u);

    QImage r = row({0xFF9B9B9B, 0xFF9A9BFF, 0x409C9C9C});
    CastColorRange(r, 155, 255, 0xFFFFFFFF);
    EXPECT_EQ(r.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(r.pixel(1, 0), 0xFF9A9BFFu) << "one channel below the range";
    // All three channels are 0x9C and lie in 155..255, so the colour becomes white while the 0x40
    // alpha is kept.
    EXPECT_EQ(r.pixel(2, 0), 0x40FFFFFFu);
}

TEST(WordMaskImaging, MaskIsGreyAndWhiteAboveTheCutOff) {
    // A second value of 100 puts the cut-off at 255 − 100 = 155: grey 155 turns white and 154
    // stays grey. Red greys to 60 (0x3C) by the weights above.
    const QImage mask = WordArtMask(row({0xFF000000, 0xFF9B9B9B, 0xFF9A9A9A, 0xFFFF0000}), 0, 100);
    EXPECT_EQ(mask.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(mask.pixel(1, 0), 0xFFFFFFFFu); // 155 = 255 - 100
    EXPECT_EQ(mask.pixel(2, 0), 0xFF9A9A9Au);
    EXPECT_EQ(mask.pixel(3, 0), 0xFF3C3C3Cu);
}

TEST(CountDarkRun, CountsTwoRowsToTheEdgeAndNeverReadsOutside) {
    Raster mask = Filled(10, 40, 0xFFFFFFFF);
    mask.font.size = 8;
    const int hm = mask.textHeight(u"M");
    // The second row counted lies half an M height below the first, rounded, at this font size.
    const int lower = int(std::lrint(5 + hm / 2.0));
    for (int x = 3; x < 10; ++x)
        mask.setPixel(x, 5, 0xFF000000);
    for (int x = 6; x < 10; ++x)
        mask.setPixel(x, lower, 0xFF000000);
    // From x = 2 the dark cells are 7 on row 5 (x 3..9) and 4 on the lower row (x 6..9). At x = 9
    // the result is 0 even though column 9 is dark on both rows, so the count begins right of x.
    // At x = −5 the start is held inside the mask and all 11 count.
    EXPECT_EQ(CountDarkRun(mask, 2, 5, 100), 7 + 4);
    EXPECT_EQ(CountDarkRun(mask, 9, 5, 100), 0) << "starts past the last column";
    EXPECT_EQ(CountDarkRun(mask, -5, 5, 100), 11);
    EXPECT_EQ(CountDarkRun(mask, 0, 39, 100), 0) << "lower row clamped to the last row";
}

struct WordFixture : ModeWorkspace {
    WordFixture() : ModeWorkspace(kWordMode) {}
    void SetUp() override {
        ModeWorkspace::SetUp();
        // A file that is gone: the mask falls back to SourceBmp.
        usePicture(Filled(160, 120, 0xFF000000), tmp.filePath("gone.png"));
        useLines(70);
    }
    void useLines(int n) {
        QByteArray text;
        for (int i = 0; i < n; ++i)
            text += QByteArray(1 + i % 9, char('a' + i % 26)) + "\r\n";
        ws.TextFileName = WriteFile(tmp, "words.txt", text);
    }
};

TEST_F(WordFixture, TooShortTextIsRefusedWithTheCount) {
    useLines(64);
    RunOutcome outcome = StartWordArt(ws);
    // The count the user sees: lines, not the index of the last one.
    EXPECT_TRUE(outcome.error.contains(
        ws.TextFileName + ": word art needs at least 65 lines that are not empty; the text has 64"))
        << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains("65"));
    useLines(65);
    outcome = StartWordArt(ws);
    EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
}

TEST_F(WordFixture, DarkPictureGetsWordsInsideThePictureAndLightGetsNone) {
    SeedRandom(4);
    ASSERT_TRUE(StartWordArt(ws).ok());
    ASSERT_GT(ws.PlacedCount, 0);
    // Placed glyphs are read from index 1 up to PlacedCount.
    for (int i = 1; i <= ws.PlacedCount; ++i) {
        const TPlaced& g = ws.PlacedGlyphs[i];
        EXPECT_TRUE(g.X >= 0 && g.X < 160 && g.Y >= 0 && g.Y < 120) << g.X << "," << g.Y;
        EXPECT_EQ(g.Size, 40) << "black: 2.5 x 16";
        EXPECT_TRUE(ws.TextLines.contains(g.Text));
    }
    ws.SourceBmp = Filled(160, 120, 0xFFF0F0F0);
    ASSERT_TRUE(StartWordArt(ws).ok());
    EXPECT_EQ(ws.PlacedCount, 0);
}

TEST_F(WordFixture, ASeedRepeatsTheRun) {
    ws.panel.FontChangeBar2 = 10;
    SeedRandom(11);
    ASSERT_TRUE(StartWordArt(ws).ok());
    const QImage first = ws.ViewerImage;
    SeedRandom(11);
    ASSERT_TRUE(StartWordArt(ws).ok());
    EXPECT_EQ(ws.ViewerImage, first);
}

TEST_F(WordFixture, PickWordStaysWithinTheText) {
    ASSERT_TRUE(StartWordArt(ws).ok());
    ws.TargetBmp.font = ws.WorkFont;
    // Widths range from 0 to far past any word, and each of the 50 draws per width must come back
    // as one of the text's lines.
    for (int width : {0, 5, 40, 100000})
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(ws.TextLines.contains(PickWord(ws, width))) << width;
}

} // namespace
