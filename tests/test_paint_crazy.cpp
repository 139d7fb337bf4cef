/*
 * Tests the crazy painting mode: its HSV scaling, the automation grid, the limit overlay, and the
 * automated run that places characters on jittered points under alpha, luminance and saturation
 * limits. It also covers the random ranges, the shade, pen painting and written text, scratch
 * saving, undo, cancellation, the automation's own view, and the effect filter base. The Crazy
 * fixture builds a mode workspace with 11, the value a later test passes to SeedRandom to repeat a
 * run, and starts from a grey 160 x 120 picture. usePicture resets the crazy view after each
 * picture change, and placed() reads the result from PlacedGlyphs index 1 through PlacedCount.
 */
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/CrazyArt.h"
#include "raster/Random.h"
#include "workspace/DrawingViews.h"

using namespace quill;
using namespace quill::test;

namespace {

struct Crazy : ModeWorkspace {
    Crazy() : ModeWorkspace(kCrazyMode, 11) {}
    void SetUp() override {
        ModeWorkspace::SetUp();
        usePicture(Filled(160, 120, 0xFF808080u));
    }
    void usePicture(const Raster& picture) {
        ModeWorkspace::usePicture(picture);
        // As opening a picture leaves it: the mask is the picture's alpha channel.
        ws.AlphaMaskBmp.setLayoutSize(picture.width(), picture.height());
        ResetCrazyView(ws);
    }
    void run() {
        const RunOutcome outcome = StartCrazyArt(ws);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    }
    std::vector<TPlaced> placed() const {
        // Entry 0 of PlacedGlyphs is not part of the result; the PlacedCount glyphs follow it.
        return {ws.PlacedGlyphs.begin() + 1, ws.PlacedGlyphs.begin() + 1 + ws.PlacedCount};
    }
};

// Channels are first scaled to 0..99, so 0xFF808000 has value 128 * 99 / 255 = 49.7, rounded to
// 50, and full saturation because its blue is 0.
TEST(CrazyHSV, ScalesChannelsTo99BeforeTakingSaturationAndValue) {
    struct Case {
        Color32 colour;
        int s, v;
    };
    for (const Case& c :
         {Case{0xFF000000u, 0, 0}, Case{0xFFFFFFFFu, 0, 99}, Case{0xFFFF0000u, 99, 99},
          Case{0xFF808000u, 99, 50}, Case{0xFFC86432u, 74, 78}}) {
        const CrazyHSV hsv = CrazyHSVOf(c.colour);
        EXPECT_EQ(hsv.s, c.s) << std::hex << c.colour;
        EXPECT_EQ(hsv.v, c.v) << std::hex << c.colour;
    }
}

TEST(CrazyGrid, CountsRoundHalvesToEvenAndNeverReachZero) {
    struct Case {
        int w, h, f, amount, cols, rows, stepX, stepY;
    };
    for (const Case& c : {Case{512, 512, 24, 75, 32, 32, 16, 16},
                          Case{25, 75, 20, 100, 2, 8, 12, 9}, // 2.5 -> 2, 7.5 -> 8
                          Case{20, 20, 24, 5, 1, 1, 20, 20}}) {
        const CrazyGrid g = CrazyAutomationGrid(c.w, c.h, c.f, c.amount);
        EXPECT_EQ(g.cols, c.cols) << c.w;
        EXPECT_EQ(g.rows, c.rows) << c.h;
        EXPECT_EQ(g.stepX, c.stepX) << c.w;
        EXPECT_EQ(g.stepY, c.stepY) << c.h;
    }
}

TEST(CrazyLimitPreview, CoversTheUnpaintedPartOfTheBox) {
    Workspace ws;
    ws.panel.LumLimitBar = 50;
    ws.panel.SatLimitBar = 30;
    // With the luminance bar at 50 and saturation at 30, a single rectangle is hidden; inverting
    // splits the hidden part into two rectangles.
    LimitOverlay o = SatLumHideImage(ws);
    EXPECT_EQ(o.HSVImg_1, QRect(0, 30, 18, 30));
    EXPECT_TRUE(o.HSVImg_2.isEmpty());
    // The luminance label ends in the bar's value as a percentage.
    EXPECT_EQ(o.LumLimitLbl.right(5), QStringLiteral(": 50%"));
    ws.panel.InvertBox = 1;
    o = SatLumHideImage(ws);
    EXPECT_EQ(o.HSVImg_1, QRect(0, 0, 60, 30));
    EXPECT_EQ(o.HSVImg_2, QRect(18, 30, 42, 30));
}

// The whole picture is 128 grey, so every glyph takes that colour at the default 24-point size and
// angle 0, and only characters from '!' to '}' are drawn.
TEST_F(Crazy, LimitsAtZeroPaintEveryPointInsideAndInvertedNone) {
    run();
    const auto glyphs = placed();
    // 160 x 120 at 24 points and 75 %: 10 x 8 cells, 11 x 9 jittered points.
    ASSERT_GT(glyphs.size(), 40u);
    for (const TPlaced& g : glyphs) {
        EXPECT_TRUE(g.X >= 0 && g.X < 160 && g.Y >= 0 && g.Y < 120) << g.X << "," << g.Y;
        EXPECT_EQ(g.Size, 24);
        EXPECT_EQ(g.Angle, 0);
        EXPECT_EQ(TColor(g.Color), MakeTColor(128, 128, 128));
        const QChar c = g.Text.at(0);
        EXPECT_TRUE(c >= QChar('!') && c <= QChar('}'));
    }
    // Clearing the placed list first means the second count measures only the inverted run.
    ClearCrazyText(ws);
    ws.panel.InvertBox = 1;
    run();
    EXPECT_EQ(ws.PlacedCount, 0);
}

// The left 80 columns have alpha 0, so every glyph must land at X 80 or beyond.
TEST_F(Crazy, TransparentSourcePixelsAreNeverPainted) {
    Raster picture = Filled(160, 120, 0xFF303030u);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 80; ++x)
            picture.setPixel(x, y, 0x00303030u);
    usePicture(picture);
    // The full amount places more points, so the X check covers more of the picture.
    ws.panel.AmountBar = 100;
    run();
    ASSERT_GT(ws.PlacedCount, 10);
    for (const TPlaced& g : placed())
        EXPECT_GE(g.X, 80);
}

TEST_F(Crazy, LuminanceAndSaturationLimitsSelectThePoints) {
    // Left half dark grey (v 25), right half light (v 75): a luminance limit of 50 keeps the
    // dark half unpainted, and inverted only the dark half is painted.
    Raster picture = Filled(160, 120, 0xFFC0C0C0u);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 80; ++x)
            picture.setPixel(x, y, 0xFF404040u);
    usePicture(picture);
    ws.panel.LumLimitBar = 50;
    ws.panel.SatLimitBar = 1; // grey has saturation 0
    run();
    ASSERT_GT(ws.PlacedCount, 10);
    // A glyph takes the colour of its source pixel, so its colour shows which half it came from.
    for (const TPlaced& g : placed())
        EXPECT_EQ(TColor(g.Color), MakeTColor(0xC0, 0xC0, 0xC0));
    ClearCrazyText(ws);
    ws.panel.InvertBox = 1;
    run();
    ASSERT_GT(ws.PlacedCount, 10);
    for (const TPlaced& g : placed())
        EXPECT_EQ(TColor(g.Color), MakeTColor(0x40, 0x40, 0x40));
}

TEST_F(Crazy, RandomColoursSizesAndAnglesStayInTheirRanges) {
    ws.panel.RB3 = 0;
    ws.panel.RB2 = 1;
    ws.panel.SizeVariationBar = 100;
    ws.panel.AngleVariationBar = 100;
    ws.panel.FontAngleBar = 30;
    ws.panel.AmountBar = 100;
    ws.panel.FontSizeBar4 = 12;
    // Three runs accumulate more than 1000 glyphs, enough for the extremes of each range to
    // appear.
    for (int i = 0; i < 3; ++i)
        run();
    const auto glyphs = placed();
    ASSERT_GT(glyphs.size(), 1000u);
    int minSize = 1000, maxSize = 0, minAngle = 10000, maxAngle = -10000, maxChannel = 0;
    for (const TPlaced& g : glyphs) {
        minSize = std::min(minSize, g.Size);
        maxSize = std::max(maxSize, g.Size);
        minAngle = std::min(minAngle, g.Angle);
        maxAngle = std::max(maxAngle, g.Angle);
        maxChannel = std::max({maxChannel, RedOf(TColor(g.Color)), GreenOf(TColor(g.Color)),
                               BlueOf(TColor(g.Color))});
    }
    EXPECT_EQ(maxChannel, 254); // never 255
    EXPECT_EQ(minSize, 6);      // Round(F / 2) .. 2F - 1
    EXPECT_EQ(maxSize, 23);
    // Angles are kept in tenths of a degree around the 30 degree base, from -180 up to +179.
    EXPECT_EQ(minAngle, (30 - 180) * 10);
    EXPECT_EQ(maxAngle, (30 + 179) * 10);
}

TEST_F(Crazy, ShadeComesFirstInTheShadeColourAtItsOwnPosition) {
    ws.panel.CBShade = 1;
    ws.panel.ShadeSizeBar = 25;  // d = 6 at 24 points
    ws.panel.ShadeAngleBar = 90; // the shade falls 6 pixels to the left
    ws.ShadeColor = MakeTColor(1, 2, 3);
    run();
    const auto glyphs = placed();
    ASSERT_GT(glyphs.size(), 10u);
    // Each glyph is preceded by its shade, so the list has an even length and goes in
    // shade-then-glyph pairs.
    ASSERT_EQ(glyphs.size() % 2, 0u);
    for (std::size_t i = 0; i < glyphs.size(); i += 2) {
        const TPlaced& shade = glyphs[i];
        const TPlaced& glyph = glyphs[i + 1];
        EXPECT_EQ(TColor(shade.Color), MakeTColor(1, 2, 3));
        EXPECT_EQ(shade.Text, glyph.Text);
        EXPECT_EQ(shade.X, glyph.X - 6);
        EXPECT_EQ(shade.Y, glyph.Y);
    }
    EXPECT_EQ(ws.ShadeOffset, QPoint(6, 0));
}

TEST_F(Crazy, PenPaintsOneCharacterAtCrazyPointOnlyWhileDown) {
    ws.ProcessView = ws.SourceBmp;
    ws.CrazyPoint = QPoint(50, 40);
    // The pen is not down yet, so nothing is painted.
    PaintCrazyGlyph(ws);
    EXPECT_EQ(ws.PlacedCount, 0);
    ws.CrazyMouseDown = true;
    // This bar makes the face change between characters: 60 strokes see more than five faces and
    // never the last one in FontList.
    ws.panel.FontChangeBar3 = 10;
    QSet<QString> faces;
    for (int i = 0; i < 60; ++i) {
        PaintCrazyGlyph(ws);
        faces.insert(ws.WorkFont.face);
        EXPECT_NE(ws.WorkFont.face, FontList().last());
    }
    EXPECT_EQ(ws.PlacedCount, 60);
    EXPECT_GT(faces.size(), 5);
    // Each character is placed at CrazyPoint, so entry 1 sits at (50, 40).
    EXPECT_EQ(ws.PlacedGlyphs[1].X, 50);
    EXPECT_EQ(ws.PlacedGlyphs[1].Y, 40);
    // Something was painted around the point.
    EXPECT_NE(ws.CrazyImgEn.canvas().pixel(50, 40), 0xFFFFFFFFu);
}

TEST_F(Crazy, WrittenTextFollowsThePenAndStopsAfterTheLastLetter) {
    ws.ProcessView = ws.SourceBmp;
    ws.panel.WordEdit = QStringLiteral("ab");
    ws.panel.CBKern = 0;
    // With pen mode 2 and the word "ab", each step writes the next letter and WordCharIndex
    // advances.
    ws.PenMode = 2;
    ws.CrazyMouseDown = true;
    const QImage before = ws.CrazyImgEn.canvas().image().copy();
    ws.CrazyPoint = QPoint(20, 60);
    PaintCrazyGlyph(ws); // the first step only records the point
    EXPECT_EQ(ws.CrazyImgEn.canvas().image(), before);
    EXPECT_EQ(ws.WordCharIndex, 1);
    ws.CrazyPoint = QPoint(60, 60);
    PaintCrazyGlyph(ws);
    EXPECT_EQ(ws.WordCharIndex, 2);
    EXPECT_NE(ws.CrazyImgEn.canvas().image(), before);
    // This third step writes "b", the last letter, and lifts the pen.
    PaintCrazyGlyph(ws); // without kerning a still pen writes too
    EXPECT_FALSE(ws.CrazyMouseDown);
    EXPECT_EQ(ws.PlacedCount, 0); // written text is not recorded

    // With constant kerning a pen held still writes nothing.
    ws.CrazyMouseDown = true;
    // The index is rewound and the pen stays at (60, 60), the last point, so with constant kerning
    // there is no distance to write over.
    ws.WordCharIndex = 1;
    ws.panel.CBKern = 1;
    const QImage held = ws.CrazyImgEn.canvas().image().copy();
    PaintCrazyGlyph(ws);
    EXPECT_EQ(ws.CrazyImgEn.canvas().image(), held);
    EXPECT_EQ(ws.WordCharIndex, 1);
}

TEST_F(Crazy, RunSavesTheScratchAppendsOverRunsAndUndoTakesARunBack) {
    run();
    const int first = ws.PlacedCount;
    ASSERT_GT(first, 0);
    EXPECT_TRUE(ws.CrazyScratchValid);
    // A run saves the painting to scratch and marks it valid.
    EXPECT_FALSE(ws.scratch().take(ScratchKind::Crazy).image.isNull());
    const QImage afterFirst = ws.CrazyImgEn.canvas().image().copy();
    run();
    EXPECT_GT(ws.PlacedCount, first); // the crazy list accumulates
    EXPECT_NE(ws.CrazyImgEn.canvas().image(), afterFirst);
    // Undo takes back the second run whole, leaving the painting layer current.
    ASSERT_TRUE(ws.CrazyImgEn.undo());
    EXPECT_EQ(ws.CrazyImgEn.canvas().image(), afterFirst);
    EXPECT_EQ(ws.CrazyImgEn.current(), kPaintingLayer);
    ws.Busy = true;
    // A busy workspace refuses to start another run.
    EXPECT_FALSE(StartCrazyArt(ws).started);
}

struct CancelAfter : Progress {
    Workspace* ws = nullptr;
    int left = 0;
    void pumpEvents() override {
        // KeepRunning is cleared on the left-th pump, which places the cancel at a chosen point in
        // the run.
        if (--left == 0)
            ws->KeepRunning = false;
    }
};

TEST_F(Crazy, CancelStopsAfterThePointAndStillSavesTheLayer) {
    CancelAfter cancel;
    cancel.ws = &ws;
    cancel.left = 6; // the run protocol pumps once before the engine
    ws.setProgress(&cancel);
    const RunOutcome outcome = StartCrazyArt(ws);
    ws.setProgress(nullptr);
    EXPECT_TRUE(outcome.cancelled);
    // The cancel arrives in the events after the fifth point; the loop sees it after the next.
    EXPECT_EQ(ws.PlacedCount, 6);
    // A cancelled run still saves its painting to scratch and clears both the automation and pen
    // flags.
    EXPECT_FALSE(ws.scratch().take(ScratchKind::Crazy).image.isNull());
    EXPECT_FALSE(ws.CrazyAutoRunning);
    EXPECT_FALSE(ws.CrazyMouseDown);
}

// The painting starts as the background colour over the whole picture, in the window's view and in
// the automation's own.
TEST_F(Crazy, ThePaintingStartsAsTheBackgroundColourAtThePicturesSize) {
    ws.BackgroundColor = 0x336699; // blue 0x33, green 0x66, red 0x99
    for (const bool automation : {false, true}) {
        ws.CrazyImgEn = LayeredPicture();
        // Both ways of setting up the view must give the same background-filled painting.
        automation ? SetUpCrazyViewForAutomation(ws) : ResetCrazyView(ws);
        const Raster& painting = ws.CrazyImgEn.layer(kPaintingLayer).picture;
        ASSERT_EQ(painting.width(), 160) << automation;
        ASSERT_EQ(painting.height(), 120) << automation;
        for (const QPoint p : {QPoint(0, 0), QPoint(159, 119), QPoint(80, 60)})
            EXPECT_EQ(painting.pixel(p.x(), p.y()), 0xFF996633u) << automation;
    }
}

TEST_F(Crazy, TheAutomationsOwnViewPaintsAsTheWholeViewWithoutItsCopies) {
    usePicture(Filled(160, 120, 0xFF40A060u));
    run();
    const std::vector<TPlaced> whole = placed();
    const QImage wholePainting = ws.CrazyImgEn.layer(kPaintingLayer).picture.image();

    ClearCrazyText(ws);
    // Reseeding with the fixture's 11 repeats the same random points, so the two views can be
    // compared glyph by glyph.
    SeedRandom(11);
    ws.CrazyImgEn = LayeredPicture();
    SetUpCrazyViewForAutomation(ws);
    run();
    // The automation's own view skips the undo snapshot and the layer-0 copy, and here its process
    // view shares pixel data with the source.
    EXPECT_EQ(ws.CrazyImgEn.undoCount(), 0) << "no snapshot of the painting";
    EXPECT_TRUE(ws.CrazyImgEn.layer(0).picture.isEmpty()) << "no copy of the picture";
    // An opaque picture with no filter is its own colour source.
    EXPECT_EQ(ws.ProcessView.image().constBits(), ws.SourceBmp.image().constBits());
    ASSERT_EQ(placed().size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        EXPECT_EQ(placed()[i].Text, whole[i].Text) << i;
    EXPECT_EQ(ws.CrazyImgEn.layer(kPaintingLayer).picture.image(), wholePainting);
}

TEST(EffectBase, FiltersByIndex) {
    QImage flat(8, 8, QImage::Format_ARGB32);
    flat.fill(qRgb(90, 120, 200));
    Panel panel;
    for (int index : {0, 5}) {
        // Filters 0 and 5 leave a flat image unchanged.
        QImage img = flat;
        panel.FilterBox = index;
        ApplyEffectBase(panel, img);
        EXPECT_EQ(img, flat) << index;
    }
    panel.FilterBox = 3; // photocopy: no edges, so all light
    QImage copy = flat;
    ApplyEffectBase(panel, copy);
    // Filter 3 turns a flat image with no edges fully white.
    EXPECT_EQ(copy.pixel(3, 3), qRgb(255, 255, 255));
    panel.FilterBox = 2; // dither: black and white only
    QImage dither = flat;
    // Filter 2 leaves only pure black or pure white pixels.
    ApplyEffectBase(panel, dither);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(dither.pixel(x, y) == qRgb(0, 0, 0) ||
                        dither.pixel(x, y) == qRgb(255, 255, 255));
}

} // namespace
