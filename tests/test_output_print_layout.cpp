// The print layout's arithmetic: the worked example of a 1000 x 500 picture on a portrait page
// of 4800 x 6600 device pixels, a very wide picture, the outlines with their ticks and the
// relative scale's text.
#include <QPainter>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "output/PrintLayout.h"

using namespace quill;

namespace {

const QSize kPortraitPage(4800, 6600);

TEST(PrintLayout, FillAndCentreOnTheWorkedExample) {
    const PageLayout fill = LayOutPage({1000, 500}, kPortraitPage, {false, false, 100, 1});
    EXPECT_DOUBLE_EQ(fill.fit, 4.8);
    EXPECT_EQ(fill.page, QSize(1000, 1375));
    EXPECT_EQ(fill.scaledPicture, QSize(1000, 500));
    EXPECT_EQ(fill.offset, QPoint(0, 0));
    ASSERT_EQ(fill.tiles.size(), 1);
    EXPECT_EQ(fill.tiles[0], QRect(0, 0, 1000, 1375));
    EXPECT_EQ(fill.printedTile(), QSize(4800, 6600));

    // Centred at the full scale: (1375 - 500) / 2 = 437.5, rounded to the even 438.
    const PageLayout centred = LayOutPage({1000, 500}, kPortraitPage, {false, true, 100, 1});
    EXPECT_EQ(centred.offset, QPoint(0, 438));
    // At the bar's minimum the picture is a tenth of the fitting size, centred on the sheets.
    const PageLayout tenth = LayOutPage({1000, 500}, kPortraitPage, {false, true, 10, 1});
    EXPECT_DOUBLE_EQ(tenth.relative, 0.1);
    EXPECT_EQ(tenth.scaledPicture, QSize(100, 50));
    EXPECT_EQ(tenth.offset, QPoint(450, 438 + 225));
    // Page fill ignores the bar: the picture always starts at the top-left corner at full size.
    const PageLayout fillIgnoresBar = LayOutPage({1000, 500}, kPortraitPage, {false, false, 10, 1});
    EXPECT_EQ(fillIgnoresBar.scaledPicture, QSize(1000, 500));
    EXPECT_EQ(fillIgnoresBar.offset, QPoint(0, 0));
}

TEST(PrintLayout, FourSheetsGoColumnByColumn) {
    const PageLayout layout = LayOutPage({1000, 500}, kPortraitPage, {false, false, 100, 2});
    EXPECT_EQ(layout.tile, QSize(500, 688));
    EXPECT_DOUBLE_EQ(layout.tileScale, 9.6);
    const QList<QRect> expected = {
        QRect(0, 0, 500, 688),     // top-left
        QRect(0, 688, 500, 687),   // bottom-left
        QRect(500, 0, 500, 688),   // top-right
        QRect(500, 688, 500, 687), // bottom-right
    };
    EXPECT_EQ(layout.tiles, expected);

    // Each sheet's tile is the tile size, and carries its own part of the page picture.
    QImage picture(1000, 500, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, 500, 500, Qt::black); // the left half black
    const QImage page = PagePicture(picture, layout);
    ASSERT_EQ(page.size(), QSize(1000, 1375));
    const QRgb topLeft = SheetTile(page, layout, 0).pixel(250, 250);
    const QRgb topRight = SheetTile(page, layout, 2).pixel(250, 250);
    const QRgb bottomLeft = SheetTile(page, layout, 1).pixel(250, 250);
    EXPECT_LT(qGray(topLeft), 30);
    EXPECT_GT(qGray(topRight), 225);
    EXPECT_GT(qGray(bottomLeft), 225) << "below the picture the page stays white";
    for (int sheet = 0; sheet < 4; ++sheet)
        EXPECT_EQ(SheetTile(page, layout, sheet).size(), QSize(500, 688)) << sheet;
}

// A picture 9000 pixels wide: the bar still spans 10..100 % of the fitting size (counted in
// preview pixels, it would have had a range of 0..3 and a tenth would have been 0 x 0).
TEST(PrintLayout, AVeryWidePictureKeepsItsScaleRange) {
    const PageLayout full = LayOutPage({9000, 1000}, kPortraitPage, {false, true, 100, 1});
    EXPECT_NEAR(full.fit, 4800.0 / 9000, 1e-12);
    EXPECT_EQ(full.page, QSize(9000, 12375));
    EXPECT_EQ(full.scaledPicture, QSize(9000, 1000));
    const PageLayout tenth = LayOutPage({9000, 1000}, kPortraitPage, {false, true, 10, 1});
    EXPECT_EQ(tenth.scaledPicture, QSize(900, 100));
    EXPECT_EQ(tenth.offset.x(), 4050);
    // The landscape page is relatively wider than the picture is not: the room is beside it.
    const PageLayout land = LayOutPage({9000, 1000}, {6600, 4800}, {true, true, 100, 3});
    EXPECT_EQ(land.offset, QPoint(0, int(std::lrint((4800 / (6600.0 / 9000) - 1000) / 2))));
    EXPECT_EQ(land.tiles.size(), 9);
}

TEST(PrintLayout, OutlinesAndTicksFollowTheDivisions) {
    struct Case {
        bool landscape;
        int divisions;
        QRect page;
        QList<QLine> ticks;
    };
    const QRect portrait(QPoint(42, 5), QPoint(232, 269));
    const QRect landscape(QPoint(5, 42), QPoint(269, 232));
    const Case cases[] = {
        {false, 1, portrait, {}},
        {true, 1, landscape, {}},
        // n = 2: one cut each way, halfway: y = 262 / 2 + 5, x = 190 / 2 + 42.
        {false,
         2,
         portrait,
         {QLine(37, 136, 41, 136), QLine(237, 136, 232, 136), QLine(137, 0, 137, 4),
          QLine(137, 274, 137, 269)}},
        {true,
         2,
         landscape,
         {QLine(0, 137, 4, 137), QLine(274, 137, 269, 137), QLine(136, 37, 136, 42),
          QLine(136, 237, 136, 232)}},
        // n = 3: cuts at a thirds, rounded: 262 / 3 = 87.33 -> 87, 190 / 3 = 63.33 -> 63.
        {false,
         3,
         portrait,
         {QLine(37, 92, 41, 92), QLine(237, 92, 232, 92), QLine(105, 0, 105, 4),
          QLine(105, 274, 105, 269), QLine(37, 180, 41, 180), QLine(237, 180, 232, 180),
          QLine(169, 0, 169, 4), QLine(169, 274, 169, 269)}},
        {true,
         3,
         landscape,
         {QLine(0, 105, 4, 105), QLine(274, 105, 269, 105), QLine(92, 37, 92, 42),
          QLine(92, 237, 92, 232), QLine(0, 169, 4, 169), QLine(274, 169, 269, 169),
          QLine(180, 37, 180, 42), QLine(180, 237, 180, 232)}},
    };
    for (const Case& c : cases) {
        const PageOutline outline = OutlineOfPage(c.landscape, c.divisions);
        EXPECT_EQ(outline.page, c.page) << c.landscape << " " << c.divisions;
        EXPECT_EQ(outline.ticks, c.ticks) << c.landscape << " " << c.divisions;
    }
    EXPECT_EQ(PreviewPlace(true), QRect(12, 50, 260, 184));
    EXPECT_EQ(PreviewPlace(false), QRect(50, 12, 184, 260));
}

TEST(PrintLayout, ScaleTextAndSheetCountStayInRange) {
    EXPECT_EQ(RelativeScaleText(100), "100%");
    EXPECT_EQ(RelativeScaleText(250), "100%");
    EXPECT_EQ(RelativeScaleText(55), "55%");
    EXPECT_EQ(RelativeScaleText(0), "10%");
    EXPECT_EQ(SheetCount(2), 4);
    EXPECT_EQ(SheetCount(16), 256);
    EXPECT_EQ(SheetCount(40), 256);
    EXPECT_EQ(SheetCount(0), 1);
}

} // namespace
