#include <gtest/gtest.h>

#include "TestSupport.h"
#include <QRegularExpression>

#include "engines/BlockArt.h"

using namespace quill;
using namespace quill::test;

namespace {

struct BlockFixture : ::testing::Test {
    Workspace ws;
    Raster target;
    void SetUp() override { ws.ArtMode = kASCIIMode; }
    // The engine over a target of `size` pixels in a `points` font, cleared to `fill`.
    void runOn(QSize size, int points, Color32 fill, const Raster& source) {
        target = Raster();
        target.font = ws.WorkFont;
        target.font.size = points;
        target.setSize(size.width(), size.height());
        target.clear(fill);
        ws.HTMLPadLines.clear();
        RunBlockArt(ws, target, source);
    }
    // One cell per source column: the source is cols x 2 samples, the target cols x 1 cells
    // (M boxes across, and a height that keeps one row of cells twice as high as wide).
    void run(const Raster& source) {
        Raster measure;
        measure.font = ws.WorkFont;
        measure.font.size = 16;
        const int m = measure.textWidth(u"M");
        runOn(QSize(source.width() * m, 2 * m), 16, 0xFFFFFFFF, source);
    }
};

Color32 grey(int l) { return MakeColor32(255, l, l, l); }

TEST_F(BlockFixture, ShapeAndColourTagFollowTheTwoLightnesses) {
    struct Case {
        int upper, lower;
        QString html;
    };
    const std::vector<Case> cases = {
        {255, 0, "&#9604;"},                             // lower half, upper too light for a tag
        {0, 255, "&#9600;"},                             // upper half
        {128, 128, "<font color=808080>&#9618;</font>"}, // medium
        {50, 50, "<font color=323232>&#9608;</font>"},   // full
        {51, 51, "<font color=333333>&#9619;</font>"},   // dark
        {200, 200, "<font color=C8C8C8>&#9617;</font>"}, // light
        {201, 201, "<font color=C9C9C9> </font>"},       // blank, still tagged
        {230, 230, "<font color=E6E6E6> </font>"},
        {240, 0, "&#9604;"},                             // 240 is too light for a tag
        {100, 101, "<font color=656565>&#9619;</font>"}, // m = Round(100.5) = 100: dark
        {101, 102, "<font color=666666>&#9618;</font>"}, // m = Round(101.5) = 102: medium
    };
    Raster source(int(cases.size()), 2);
    for (int i = 0; i < int(cases.size()); ++i) {
        source.setPixel(i, 0, grey(cases[i].upper));
        source.setPixel(i, 1, grey(cases[i].lower));
    }
    run(source);
    ASSERT_EQ(ws.GridCols, int(cases.size()));
    ASSERT_EQ(ws.HTMLPadLines.size(), 2 + 1 + 2);
    EXPECT_EQ(ws.HTMLPadLines[0], "<div class=\"nfo\"><font size=\"4\">");
    EXPECT_EQ(ws.HTMLPadLines[1], "<pre>");
    EXPECT_EQ(ws.HTMLPadLines[3], "</font>");
    EXPECT_EQ(ws.HTMLPadLines[4], "</div>");
    QString expected;
    for (const Case& c : cases)
        expected += c.html;
    EXPECT_EQ(ws.HTMLPadLines[2], expected);
    // The text row holds the same characters, without tags or references: what the text
    // editor and Save text get.
    QString text;
    for (const Case& c : cases) {
        QString html = c.html;
        html.remove(QRegularExpression("<[^>]*>"));
        const QRegularExpressionMatch ref = QRegularExpression("^&#(\\d+);$").match(html);
        text += ref.hasMatch() ? QString(QChar(ref.captured(1).toInt())) : html;
    }
    EXPECT_EQ(ws.TextPadLines, QStringList{text});
    EXPECT_EQ(ws.PlacedCount, 0);
}

TEST_F(BlockFixture, TilesAreEightBySixteenAndTakeTheShownSamplesColour) {
    Raster source(3, 2);
    const Color32 red = 0xFFC00000;
    source.setPixel(0, 0, 0xFFFFFFFF); // lower half block in red
    source.setPixel(0, 1, red);
    source.setPixel(1, 0, 0xFF000000); // upper half block in white: stays black
    source.setPixel(1, 1, 0xFFFFFFFF);
    source.setPixel(2, 0, 0xFFFFFFFF); // blank: background shows
    source.setPixel(2, 1, 0xFFFFFFFF);
    run(source);
    ASSERT_EQ(target.width(), 24);
    ASSERT_EQ(target.height(), 16);
    EXPECT_EQ(target.pixel(3, 3), 0xFFFFFFFF) << Dump(target);
    EXPECT_EQ(target.pixel(3, 12), red);
    EXPECT_EQ(target.pixel(8 + 3, 3), 0xFF000000u);
    EXPECT_EQ(target.pixel(8 + 3, 12), 0xFFFFFFFF);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 24; ++x)
            ASSERT_EQ(target.pixel(x, y), 0xFFFFFFFF);
}

TEST_F(BlockFixture, AnUpperHalfBlockTakesTheColourOfItsUpperSample) {
    const Color32 darkRed = 0xFF5A0000; // lightness 45
    Raster source(2, 2);
    source.setPixel(0, 0, darkRed); // over white: untagged in HTML
    source.setPixel(0, 1, 0xFFFFFFFF);
    source.setPixel(1, 0, darkRed); // over light grey 220: tagged
    source.setPixel(1, 1, grey(220));
    run(source);
    ASSERT_EQ(ws.GridCols, 2);
    EXPECT_EQ(target.pixel(3, 3), darkRed) << Dump(target);
    EXPECT_EQ(target.pixel(3, 12), 0xFFFFFFFF);
    EXPECT_EQ(target.pixel(8 + 3, 3), darkRed);
    EXPECT_EQ(ws.HTMLPadLines[2], "&#9600;<font color=5A0000>&#9600;</font>");
}

TEST_F(BlockFixture, BlockPicturesKeepTheSourcesShape) {
    for (int size : {9, 16, 30}) {
        runOn(QSize(640, 427), size, 0xFFFFFFFF, Filled(64, 43, 0xFF808080));
        // Within half a row of cells of the source's shape.
        EXPECT_NEAR(target.height(), target.width() * 427.0 / 640, 8)
            << size << " points: " << target.width() << " x " << target.height();
    }
}

TEST_F(BlockFixture, BlackAndWhiteWritesNoTagsAndKeepsTilesBlack) {
    ws.panel.BWHTMLBox = 1;
    Raster source = Filled(2, 2, 0xFF2040A0);
    run(source);
    EXPECT_EQ(ws.HTMLPadLines[2], "&#9619;&#9619;");
    EXPECT_EQ(target.pixel(0, 1), 0xFF000000u) << "dark shade: odd rows all black";
}

TEST_F(BlockFixture, CellSizeDoesNotFollowTheFontSize) {
    Raster source = Filled(40, 40, 0xFF000000);
    for (int size : {12, 40}) {
        runOn(QSize(400, 300), size, 0xFF00FF00, source);
        EXPECT_EQ(target.width(), ws.GridCols * 8);
        EXPECT_EQ(target.height(), ws.GridRows * 16);
    }
}

TEST(BlokImg, BandsFollowTheTable) {
    const QImage img = MakeBlokImg();
    ASSERT_EQ(img.size(), QSize(56, 16));
    auto black = [&img](int band, int col, int row) {
        return img.pixel(band * 8 + col, row) == 0xFF000000u;
    };
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 8; ++col) {
            const bool even = row % 2 == 0;
            EXPECT_FALSE(black(0, col, row));
            EXPECT_EQ(black(1, col, row), even ? (col == 3 || col == 7) : (col == 1 || col == 5));
            EXPECT_EQ(black(2, col, row), (col + row) % 2 == 1);
            EXPECT_EQ(black(3, col, row), !even || col % 2 == 1);
            EXPECT_TRUE(black(4, col, row));
            EXPECT_EQ(black(5, col, row), row >= 8);
            EXPECT_EQ(black(6, col, row), row < 8);
        }
}

TEST(BlokImg, RecolouringPaintsOnlyTheInkOfTheGivenColumns) {
    Workspace ws;
    ws.BlokImg = MakeBlokImg();
    Raster tiles;
    RecolorBlockTile(ws, tiles, 32, 39, 0xFF123456);
    EXPECT_EQ(tiles.pixel(32, 0), 0xFF123456u);
    EXPECT_EQ(tiles.pixel(24, 1), 0xFF000000u) << "other bands stay black";
    EXPECT_EQ(tiles.pixel(8, 0), 0xFFFFFFFFu);
    RecolorBlockTile(ws, tiles, 32, 39, 0xFFFFFFFF);
    EXPECT_EQ(tiles.pixel(32, 0), 0xFF000000u) << "opaque white leaves the band black";
}

} // namespace
