#include <gtest/gtest.h>

#include "TestSupport.h"
#include "raster/LayeredPicture.h"

using namespace quill;
using namespace quill::test;

namespace {

LayeredPicture twoByOne(Color32 left, Color32 right) {
    LayeredPicture view;
    Raster base(2, 1);
    base.setPixel(0, 0, left);
    base.setPixel(1, 0, right);
    view.setPicture(0, base.image());
    return view;
}

TEST(LayeredPicture, APictureSetIntoALayerSharesItsPixels) {
    // Setting the 96-dpi resolution on a shared picture used to copy it: a full-size copy for
    // every layer set.
    const QImage picture = Filled(64, 32, 0xFF102030u).image();
    LayeredPicture view;
    view.setPicture(0, picture);
    EXPECT_EQ(view.layer(0).picture.image().constBits(), picture.constBits());
    QImage shared = picture;
    SetScreenResolution(shared);
    EXPECT_EQ(shared.constBits(), picture.constBits());
}

TEST(LayeredPicture, ComposesVisibleLayersByOpacityAlphaAndCombination) {
    LayeredPicture view = twoByOne(0xFF000000u, 0xFF808080u);
    const int over = view.addLayer();
    view.layer(over).picture.setPixel(0, 0, 0xFFFFFFFFu);
    view.layer(over).picture.setPixel(1, 0, 0x00FF0000u); // a transparent pixel shows nothing
    view.layer(over).opacity = 51;                        // 20 %
    QImage out = view.compose();
    EXPECT_EQ(out.pixel(0, 0), qRgb(51, 51, 51));
    EXPECT_EQ(out.pixel(1, 0), qRgb(128, 128, 128));

    const int darker = view.addLayer();
    view.layer(darker).combine = LayerCombine::Minimum;
    view.layer(darker).picture.setPixel(0, 0, 0xFF00FFFFu); // only its red is lower
    out = view.compose();
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 51, 51));
    EXPECT_EQ(out.pixel(1, 0), qRgb(128, 128, 128)); // white under the minimum changes nothing

    view.layer(darker).visible = false;
    view.layer(over).visible = false;
    EXPECT_EQ(view.compose().pixel(0, 0), qRgb(0, 0, 0));
    view.layer(0).opacity = 0;
    EXPECT_EQ(view.compose(MakeTColor(1, 2, 3)).pixel(1, 0), qRgb(1, 2, 3));
}

TEST(LayeredPicture, UndoRestoresSnapshotsNewestFirstUpToTheLimit) {
    LayeredPicture view = twoByOne(0xFF000000u, 0xFF000000u);
    view.addLayer();
    for (int i = 0; i < 12; ++i) {
        view.saveUndo();
        view.canvas().clear(MakeColor32(255, i, 0, 0));
    }
    EXPECT_EQ(view.undoCount(), LayeredPicture::kDefaultUndoLimit);
    for (int i = 11; i >= 2; --i) {
        ASSERT_TRUE(view.undo());
        // The snapshot taken before fill i holds fill i - 1.
        EXPECT_EQ(view.canvas().pixel(0, 0), MakeColor32(255, i - 1, 0, 0)) << i;
    }
    EXPECT_FALSE(view.undo());
    EXPECT_EQ(view.canvas().pixel(0, 0), MakeColor32(255, 1, 0, 0));
}

TEST(LayeredPicture, SnapshotGoesBackToItsOwnLayer) {
    LayeredPicture view = twoByOne(0xFF000000u, 0xFF000000u);
    view.setLayerCount(3);
    view.setCurrent(1);
    view.saveUndo();
    view.canvas().clear(0xFF123456u);
    view.setCurrent(2);
    ASSERT_TRUE(view.undo());
    EXPECT_EQ(view.layer(1).picture.pixel(0, 0), 0xFFFFFFFFu);
    // Removing a layer drops its snapshots and renumbers the later ones.
    view.setCurrent(2);
    view.saveUndo();
    view.removeLayer(1);
    EXPECT_EQ(view.layerCount(), 2);
    view.layer(1).picture.clear(0xFF000000u);
    ASSERT_TRUE(view.undo());
    EXPECT_EQ(view.layer(1).picture.pixel(0, 0), 0xFFFFFFFFu);
}

TEST(LayeredPicture, CanvasFillsWithTheBrushAndDrawsLinesWithThePen) {
    LayeredPicture view;
    view.resizeLayer(0, 20, 10);
    view.addLayer();
    view.currentLayer().brush = MakeTColor(0, 0, 255);
    view.fillRect(QRect(-5, -5, 10, 8)); // clipped at the border
    EXPECT_EQ(view.canvas().pixel(4, 2), 0xFF0000FFu);
    EXPECT_EQ(view.canvas().pixel(5, 2), 0xFFFFFFFFu);
    EXPECT_EQ(view.canvas().pixel(0, 3), 0xFFFFFFFFu);

    view.currentLayer().pen.color = kBlack;
    view.currentLayer().pen.width = 3;
    view.moveTo(QPoint(2, 7));
    view.lineTo(QPoint(17, 7));
    EXPECT_EQ(view.currentLayer().pen.position, QPoint(17, 7));
    for (int x = 3; x <= 16; ++x)
        EXPECT_EQ(view.canvas().pixel(x, 7), 0xFF000000u) << x;
    EXPECT_EQ(view.canvas().pixel(10, 3), 0xFFFFFFFFu);
}

} // namespace

// Before any picture is open every raster is 0 x 0, also one given a null picture, and filling
// a layer of that size does nothing (it once filled from a size of -1 x -1 and crashed).
TEST(LayeredPicture, AnEmptyPictureIsZeroByZeroAndFillsNothing) {
    Raster none;
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.height(), 0);
    none.setImage(QImage());
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.height(), 0);
    LayeredPicture view;
    view.addLayer();
    view.currentLayer().picture.setSize(none.width(), none.height());
    view.fillRect(QRect(0, 0, none.width(), none.height()));
    EXPECT_EQ(view.width(), 0);
}
