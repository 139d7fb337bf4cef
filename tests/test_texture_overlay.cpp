/*
 * Tests texture overlay at two levels: a pure tile-and-blend function with tile scaling in tenths,
 * and the workspace calls that load a texture and apply it to the shown result or to the crazy
 * painting. The Overlay fixture puts a 6x4 result into both the viewer image and the Result
 * scratch, so ApplyTexture has an untextured base to start from. useTexture saves the 2x2 pattern
 * as a PNG and loads it through LoadTexture. The tests check each reason ApplyTexture gives for
 * refusing, and that it starts again from the scratch copy each time.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "raster/ImageIO.h"
#include "raster/Texture.h"
#include "workspace/DrawingViews.h"
#include "workspace/TextureOverlay.h"

using namespace quill;
using namespace quill::test;

namespace {

// Four distinct colours, so any output pixel shows which tile position it came from: pixel (x, y)
// of a tiled image should equal pattern pixel (x % 2, y % 2).
QImage pattern2x2() {
    QImage t(2, 2, QImage::Format_RGB32);
    t.setPixel(0, 0, qRgb(10, 0, 0));
    t.setPixel(1, 0, qRgb(0, 20, 0));
    t.setPixel(0, 1, qRgb(0, 0, 30));
    t.setPixel(1, 1, qRgb(40, 40, 40));
    return t;
}

TEST(Texture, TilesFromTheTopLeftAndBlendsByOpacity) {
    const QImage tile = pattern2x2();
    QImage result(5, 3, QImage::Format_RGB32);
    result.fill(qRgb(255, 255, 255));
    const QImage textureOnly = OverlayTextureImage(result, tile, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(textureOnly.pixel(x, y), tile.pixel(x % 2, y % 2)) << x << "," << y;
    // Opacity 255 returns the result unchanged. At 166, pixel (0,0) blends texture (10,0,0) with
    // white: red is 10 + 245·166/255, about 169, and green and blue are 0 + 255·166/255 = 166.
    EXPECT_EQ(OverlayTextureImage(result, tile, 255), result);
    // 166: texture + (result - texture) * 166 / 255
    EXPECT_EQ(OverlayTextureImage(result, tile, 166).pixel(0, 0), qRgb(169, 166, 166));
}

// The scale argument counts tenths. For the 40x20 texture, 5 halves it to 20x10, 30 triples it to
// 120x60, and 10 keeps the colour. A 1x1 picture at 5 would round to zero, so it stays 1x1.
TEST(Texture, TileScalesInTenthsAndKeepsAtLeastOnePixel) {
    QImage texture(40, 20, QImage::Format_RGB32);
    texture.fill(qRgb(50, 60, 70));
    EXPECT_EQ(ScaledTextureTile(texture, 5).size(), QSize(20, 10));
    EXPECT_EQ(ScaledTextureTile(texture, 30).size(), QSize(120, 60));
    EXPECT_EQ(ScaledTextureTile(texture, 10).pixel(3, 3), qRgb(50, 60, 70));
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(qRgb(1, 2, 3));
    EXPECT_EQ(ScaledTextureTile(dot, 5).size(), QSize(1, 1));
}

struct Overlay : ModeWorkspace {
    Overlay() : ModeWorkspace(kMosaicMode) {}
    void SetUp() override {
        ModeWorkspace::SetUp();
        QImage result(6, 4, QImage::Format_RGB32);
        result.fill(qRgb(200, 100, 0));
        ws.ViewerImage = result;
        // keep returns an empty string on success. This Result scratch copy is what ApplyTexture
        // blends from, as the next test shows.
        ASSERT_TRUE(ws.scratch().keep(ScratchKind::Result, result).isEmpty());
    }
    void useTexture() {
        const QString path = tmp.filePath("t_test.png");
        ASSERT_TRUE(SavePicture(pattern2x2(), path).isEmpty());
        ASSERT_TRUE(LoadTexture(ws, path).isEmpty());
    }
};

// Applying at opacity 0 shows the tile's (0,20,0) at (1,0). Applying again at 255 gives back the
// original (200,100,0) rather than the textured pixel, so the second application reads the scratch
// result and not ViewerImage.
TEST_F(Overlay, ApplyingAgainStartsFromTheUntexturedResult) {
    useTexture();
    ws.panel.TextureTransBar = 0;
    ASSERT_TRUE(ApplyTexture(ws).isEmpty());
    EXPECT_EQ(ws.ViewerImage.pixel(1, 0), qRgb(0, 20, 0));
    ws.panel.TextureTransBar = 255;
    ASSERT_TRUE(ApplyTexture(ws).isEmpty());
    EXPECT_EQ(ws.ViewerImage.pixel(1, 0), qRgb(200, 100, 0));
}

TEST_F(Overlay, GreyTexturesAndTheReasonsNothingHappens) {
    EXPECT_FALSE(ApplyTexture(ws).isEmpty()); // no texture yet
    EXPECT_FALSE(LoadTexture(ws, tmp.filePath("missing.jpg")).isEmpty());
    // Black-and-white is switched on before loading, so the loaded texture layer comes out grey,
    // with equal red, green and blue.
    ws.panel.BlackWhiteBox = 1;
    useTexture();
    const QRgb p = ws.TextureImg.layer(0).picture.image().pixel(0, 0);
    EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
    EXPECT_EQ(ws.TextureImg.layer(0).opacity, 255 - 166);

    ws.ArtMode = kVideoMode;
    EXPECT_FALSE(ApplyTexture(ws).isEmpty());
    ws.ArtMode = kCrazyMode; // no automation run yet
    EXPECT_FALSE(ApplyTexture(ws).isEmpty());
    // Choosing a listed texture whose file does not exist returns a message naming the file, and
    // TextureIndex still becomes 1.
    ws.TextureList = QStringList{QStringLiteral("t_gone.jpg")};
    ws.panel.TextureBox = 0;
    EXPECT_TRUE(TextureBoxChange(ws).contains("t_gone.jpg"));
    EXPECT_EQ(ws.TextureIndex, 1);
}

// In crazy mode the texture is blended over the Crazy scratch copy, not the canvas painted black
// after the run. At opacity 0, pixel (1,1) is the tile's (40,40,40), which is 0x282828.
TEST_F(Overlay, CrazyPaintingIsTexturedFromItsScratch) {
    ws.SourceBmp = Filled(6, 4, 0xFF000000u);
    ResetCrazyView(ws);
    ws.ArtMode = kCrazyMode;
    useTexture();
    QImage saved(6, 4, QImage::Format_RGB32);
    saved.fill(qRgb(255, 255, 255));
    ASSERT_TRUE(ws.scratch().keep(ScratchKind::Crazy, saved).isEmpty());
    ws.CrazyScratchValid = true;
    ws.CrazyImgEn.canvas().clear(0xFF000000u); // hand painting since the run
    ws.panel.TextureTransBar = 0;
    ASSERT_TRUE(ApplyTexture(ws).isEmpty());
    EXPECT_EQ(ws.CrazyImgEn.layer(kPaintingLayer).picture.pixel(1, 1) & 0xFFFFFF, 0x282828u);
}

// Each bundled texture must load without error and be at least 64 pixels wide.
TEST(Texture, BundledTexturesLoad) {
    for (const char* name : {"t_brick.jpg", "t_grass.jpg", "t_gravel.jpg"}) {
        const LoadedPicture p = LoadPicture(BundledData(QString::fromLatin1(name)));
        EXPECT_TRUE(p.error.isEmpty()) << name;
        EXPECT_GE(p.image.width(), 64) << name;
    }
}

} // namespace
