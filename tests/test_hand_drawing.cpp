/*
 * Tests drive the hand-drawing modes through the calls a view makes: a mouse move and press, one
 * StartDrawing call per tick, key presses that change the pen, and a release. The crazy-mode
 * fixture paints on a 200 × 150 grey picture with three text lines. Each tick returns the area it
 * changed, which the tests compare with the pixels that really differ. Later tests cover the
 * draw-mode line pen, the sign-set edit, composing parts of a layered picture and parsing stroke
 * scripts.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/CrazyArt.h"
#include "modes/HandDrawing.h"
#include "modes/StrokeScript.h"
#include "workspace/DrawingViews.h"

using namespace quill;
using namespace quill::test;

namespace {

constexpr Color32 kGrey = 0xFF808080u;

// The pixels of two pictures of one size that differ, as a bounding rectangle.
QRect Changed(const QImage& before, const QImage& after) {
    QRect r;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    // When no pixel differs, the result stays a null rectangle.
    return r;
}

class HandDrawing : public ModeWorkspace {
  protected:
    HandDrawing() : ModeWorkspace(kCrazyMode, 7) {}
    void SetUp() override {
        ModeWorkspace::SetUp();
        usePicture(Filled(200, 150, kGrey));
        ResetDrawingViews(ws);
        ws.TextLines = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
        // This is the index of the last of the three lines, counted from 0.
        ws.TextLastIndex = 2;
    }
    QImage painting() const { return ws.CrazyImgEn.layer(kPaintingLayer).picture.image(); }
    QImage lines() const { return ws.DrawImgEn.layer(kDrawLinesLayer).picture.image(); }
    void stroke(QPoint at, int ticks) {
        CrazyImgEnMouseMove(ws, at);
        CrazyImgEnMouseDown(ws, at);
        for (int i = 0; i < ticks; ++i)
            StartDrawing(ws);
        CrazyImgEnMouseUp(ws);
    }
};

TEST_F(HandDrawing, AStillPenPlacesOneCharacterATickInsideTheAreaItReports) {
    ws.panel.FontSizeBar4 = 40;
    ws.panel.CBShade = 1;
    const QPoint at(100, 70);
    CrazyImgEnMouseMove(ws, at);
    CrazyImgEnMouseDown(ws, at);
    for (int tick = 1; tick <= 5; ++tick) {
        const QImage before = painting();
        const QRect area = StartDrawing(ws);
        // The later entry of each tick's pair, at index 2 × tick, sits exactly at the pen point.
        EXPECT_EQ(ws.PlacedCount, 2 * tick); // each character with its shade
        EXPECT_EQ(ws.PlacedGlyphs[std::size_t(2 * tick)].X, at.x());
        EXPECT_EQ(ws.PlacedGlyphs[std::size_t(2 * tick)].Y, at.y());
        // A view repaints only this area: every changed pixel must lie inside it.
        const QRect changed = Changed(before, painting());
        EXPECT_TRUE(area.contains(changed)) << tick;
    }
    CrazyImgEnMouseUp(ws);
    EXPECT_TRUE(StartDrawing(ws).isEmpty()); // pen up: the timer's last tick paints nothing
    // Five ticks of two glyphs each make 10, and the tick after release adds none.
    EXPECT_EQ(ws.PlacedCount, 10);
}

TEST_F(HandDrawing, ShiftErasesInTheBackgroundColourAndReleasingItPaintsAgain) {
    ws.BackgroundColor = MakeTColor(0, 0, 200);
    // The painting is refreshed after the background changes, and the eraser then paints with that
    // colour.
    UpdateCrazyImgEn(ws);
    ws.panel.FontSizeBar4 = 30;
    stroke({60, 60}, 3); // something to erase
    const int placed = ws.PlacedCount;

    CrazyImgEnMouseMove(ws, {40, 60});
    CrazyImgEnMouseDown(ws, {40, 60});
    EXPECT_EQ(FormKeyDown(ws, PenKey::Other, kPenShift).cursor, PenCursor::Eraser);
    CrazyImgEnMouseMove(ws, {90, 60});
    const QRect area = StartDrawing(ws);
    EXPECT_EQ(ws.PlacedCount, placed);
    // One tick erases the whole move from x 40 to 90 on row 60, 51 pixels, and places no glyph.
    EXPECT_TRUE(area.contains(QRect(40, 60, 51, 1)));
    // 0xFF0000C8 is the background MakeTColor(0, 0, 200).
    for (int x = 45; x <= 85; x += 10)
        EXPECT_EQ(painting().pixel(x, 60), 0xFF0000C8u) << x;

    EXPECT_EQ(FormKeyUp(ws), PenCursor::Pencil);
    StartDrawing(ws);
    // Releasing Shift returns to the pencil, and the next tick places one glyph again.
    EXPECT_EQ(ws.PlacedCount, placed + 1);
    CrazyImgEnMouseUp(ws);
}

TEST_F(HandDrawing, ShiftCtrlWritesOneLetterATickWithoutKerningAndStopsAfterTheLast) {
    ws.panel.CBKern = 0;
    ws.panel.WordEdit = QStringLiteral("abc");
    CrazyImgEnMouseMove(ws, {20, 50});
    CrazyImgEnMouseDown(ws, {20, 50});
    EXPECT_EQ(FormKeyDown(ws, PenKey::Other, kPenShift | kPenCtrl).cursor, PenCursor::IBeam);
    EXPECT_TRUE(StartDrawing(ws).isEmpty()); // the first step notes where the text starts
    int written = 0;
    // Ten ticks with a small move each write only the three letters of "abc", one per tick, and
    // then stop.
    for (int tick = 0; tick < 10; ++tick) {
        CrazyImgEnMouseMove(ws, {30 + 10 * tick, 50}); // however slowly it moves
        if (!StartDrawing(ws).isEmpty())
            ++written;
    }
    EXPECT_EQ(written, 3);
    EXPECT_FALSE(ws.CrazyMouseDown); // inert until the button is released
    CrazyImgEnMouseUp(ws);
    EXPECT_EQ(ws.PenMode, 0);
    // After release the pen mode is back to 0 and the letter index back at 1.
    EXPECT_EQ(ws.WordCharIndex, 1);
}

TEST_F(HandDrawing, TheTextLineFollowsPageKeysAndStrokesAndUndoStepsItBack) {
    const auto pageUp = [&] { FormKeyDown(ws, PenKey::PageUp, 0); };
    const auto pageDown = [&] { FormKeyDown(ws, PenKey::PageDown, 0); };
    pageUp();
    // Page Up at the first line and the third Page Down at the last leave the index where it is,
    // and WordEdit shows the line it points to.
    EXPECT_EQ(ws.WordLineIndex, 0); // clamped at the first line
    pageDown();
    pageDown();
    pageDown();
    EXPECT_EQ(ws.WordLineIndex, 2); // and at the last
    EXPECT_EQ(ws.panel.WordEdit, "third");
    stroke({50, 50}, 1); // a stroke on the last line wraps to the first
    EXPECT_EQ(ws.WordLineIndex, 0);
    EXPECT_EQ(ws.panel.WordEdit, "first");

    const QImage blank = painting();
    stroke({50, 50}, 2);
    EXPECT_EQ(ws.WordLineIndex, 1);
    EXPECT_NE(painting(), blank);
    EXPECT_TRUE(FormKeyDown(ws, PenKey::Z, kPenCtrl).undone);
    EXPECT_EQ(painting(), blank); // the stroke is taken back
    EXPECT_EQ(ws.WordLineIndex, 0);
    EXPECT_EQ(ws.panel.WordEdit, "second"); // the edit is left as it was
    while (ws.CrazyImgEn.undoCount() > 0)
        UndoCrazyDraw(ws);
    EXPECT_FALSE(UndoCrazyDraw(ws));
    EXPECT_EQ(ws.WordLineIndex, 0); // never below the first line
}

TEST_F(HandDrawing, KeysDoNothingOutsideTheDrawingTabs) {
    ws.ArtMode = kMosaicMode;
    ws.WordLineIndex = 1;
    EXPECT_EQ(FormKeyDown(ws, PenKey::Other, kPenShift).cursor, PenCursor::Pencil);
    FormKeyDown(ws, PenKey::PageDown, 0);
    EXPECT_EQ(ws.PenMode, 0);
    EXPECT_EQ(ws.WordLineIndex, 1);
}

TEST_F(HandDrawing, ClearEmptiesThePaintingButKeepsTheUndoList) {
    stroke({50, 50}, 2);
    const QImage painted = painting();
    ClearCrazyText(ws);
    EXPECT_EQ(ws.CrazyImgEn.undoCount(), 1);
    EXPECT_EQ(ws.PlacedCount, 0);
    EXPECT_NE(painting(), painted);
}

TEST_F(HandDrawing, PaintingByHandAfterARunIsKeptByTheNextRun) {
    ws.panel.AmountBar = 1; // a sparse run, so that the stroke's own pixels stay visible
    ASSERT_TRUE(StartCrazyArt(ws).ok());
    ASSERT_TRUE(ws.CrazyScratchValid);
    ws.panel.FontSizeBar4 = 60;
    stroke({100, 75}, 4);
    const QImage painted = painting();
    ws.panel.AmountBar = 0;
    ws.panel.LumLimitBar = 0; // the second run paints next to nothing
    ASSERT_TRUE(StartCrazyArt(ws).ok());
    // Before, the run went on from its own copy of the last run and lost the stroke.
    const QImage now = painting();
    int kept = 0, strokePixels = 0;
    // The 50 × 50 box around the stroke's centre (100, 75) holds its pixels, and at least nine
    // tenths of the non-white ones must come through the second run unchanged.
    for (int y = 50; y < 100; ++y)
        for (int x = 75; x < 125; ++x)
            if (painted.pixel(x, y) != 0xFFFFFFFFu) {
                ++strokePixels;
                kept += now.pixel(x, y) == painted.pixel(x, y);
            }
    ASSERT_GT(strokePixels, 0);
    EXPECT_GT(kept, strokePixels * 9 / 10);
}

TEST_F(HandDrawing, TheDrawPenDrawsOnlyWhenMovedBlackOrWithShiftWhite) {
    ws.ArtMode = kDrawMode;
    ws.panel.PenThickBar = 6;
    ws.panel.DrawLayerBox = 0;
    ShowLayers(ws);
    const QImage blank = lines();
    DrawImgEnMouseDown(ws, {50, 50});
    // A press alone draws nothing, but it switches the layer box to 1 and shows the lines layer.
    EXPECT_EQ(lines(), blank); // a click draws nothing
    EXPECT_EQ(ws.panel.DrawLayerBox, 1);
    EXPECT_TRUE(ws.DrawImgEn.layer(kDrawLinesLayer).visible);
    const QRect area = DrawImgEnMouseMove(ws, {120, 50});
    EXPECT_EQ(QColor(lines().pixel(80, 50)), QColor(Qt::black));
    EXPECT_TRUE(area.contains(Changed(blank, lines())));
    FormKeyDown(ws, PenKey::Other, kPenShift);
    // With Shift held the pen draws white, which covers the black line it crosses.
    DrawImgEnMouseMove(ws, {50, 50}); // back over the line: erased
    EXPECT_EQ(QColor(lines().pixel(80, 50)), QColor(Qt::white));
    DrawImgEnMouseUp(ws);
    EXPECT_TRUE(DrawImgEnMouseMove(ws, {10, 10}).isEmpty()); // no button: nothing
    // One undo takes back both segments drawn between press and release.
    EXPECT_TRUE(UndoLineDraw(ws));
    EXPECT_EQ(lines(), blank);
}

TEST(SignEdit, AnEmptySetIsRestoredAndALongOneCut) {
    EXPECT_EQ(SignEditKeyDown(QString()), QStringLiteral("\\|/-_=+o"));
    EXPECT_EQ(SignEditKeyDown(QStringLiteral("ab")), QStringLiteral("ab"));
    // An empty set gives the default signs, a short set is kept, and one over 100 characters is
    // cut to 100.
    EXPECT_EQ(SignEditKeyDown(QString(150, QLatin1Char('x'))).size(), 100);
}

TEST(LayeredPicture, AnAreaComposesAsTheSameAreaOfTheWholePicture) {
    LayeredPicture view;
    view.setPicture(0, Filled(40, 30, 0xFF336699u).image());
    view.addLayer(0xFFFFFFFFu);
    view.layer(1).opacity = 180;
    view.layer(1).combine = LayerCombine::Minimum;
    // Layer 1 is white, combined by minimum at opacity 180, and a black pen 5 wide draws on it to
    // the far corner.
    view.layer(1).pen = {kBlack, 5, {0, 0}};
    view.lineTo({39, 29});
    const QImage whole = view.compose(kWhite);
    // The areas lie inside the picture, over the top-left edge and over the bottom-right edge.
    // Each must equal the matching crop of the whole picture, clipped to its 40 × 30 size.
    for (const QRect& area : {QRect(5, 7, 10, 9), QRect(-4, -4, 12, 12), QRect(35, 25, 20, 20)}) {
        const QRect inside = area & QRect(0, 0, 40, 30);
        EXPECT_EQ(view.compose(area, kWhite), whole.copy(inside)) << area.x();
    }
    EXPECT_TRUE(view.compose(QRect(50, 50, 5, 5), kWhite).isNull());
}

TEST(StrokeScript, ReadsEventsAndNamesTheFirstBadLine) {
    const StrokeScript good = ParseStrokeScript(QStringLiteral("# a stroke\n"
                                                               "press 10 20 shift ctrl\n"
                                                               "\tmove  30 -4\n"
                                                               "tick 5\n"
                                                               "key Ctrl+Z\n"
                                                               "key shift+ctrl\n"
                                                               "keyup\n"
                                                               "release\n"));
    ASSERT_EQ(good.error, QString());
    // Eight lines give seven events: the # line makes none, and a leading tab or a doubled space
    // is ignored.
    ASSERT_EQ(good.events.size(), 7u);
    EXPECT_EQ(good.events[0].point, QPoint(10, 20));
    EXPECT_EQ(good.events[0].modifiers, kPenShift | kPenCtrl);
    EXPECT_EQ(good.events[1].point, QPoint(30, -4));
    EXPECT_EQ(good.events[2].count, 5);
    EXPECT_EQ(good.events[3].key, PenKey::Z);
    EXPECT_EQ(good.events[3].modifiers, kPenCtrl);
    // "shift+ctrl" with no key still sets both modifiers.
    EXPECT_EQ(good.events[4].modifiers, kPenShift | kPenCtrl);
    EXPECT_EQ(good.events[6].kind, StrokeEvent::Kind::Release);

    struct Bad {
        const char* text;
        const char* starts;
    };
    // Each message names the first bad line, counted from 1 with blank lines included. Tick counts
    // must lie from 1 to 100000, and 99999999 is refused as a coordinate.
    for (const Bad& b : {Bad{"press 1", "line 1: 'press' needs X Y"},
                         Bad{"move 1 2\nmove 1 x", "line 2: 'move' needs X Y"},
                         Bad{"press 1 2 alt", "line 1: 'alt' is not shift or ctrl"},
                         Bad{"tick 0", "line 1: 'tick' needs a count"},
                         Bad{"tick 100001", "line 1: 'tick' needs a count"},
                         Bad{"\n\nkey Escape", "line 3: 'key' needs one of"},
                         Bad{"release now", "line 1: 'release' takes nothing"},
                         Bad{"draw 1 2", "line 1: 'draw' is not press"},
                         Bad{"move 1 2 3", "line 1: 'move' takes X Y only"},
                         Bad{"move 99999999 2", "line 1: 'move' needs X Y"}}) {
        const StrokeScript bad = ParseStrokeScript(QString::fromLatin1(b.text));
        EXPECT_TRUE(bad.error.startsWith(QLatin1String(b.starts))) << bad.error.toStdString();
        // A bad line drops every event, including those from good lines before it, as the second
        // case shows.
        EXPECT_TRUE(bad.events.empty());
    }
    EXPECT_TRUE(ReadStrokeScript(QStringLiteral("/nonexistent/s.txt"))
                    .error.startsWith(QLatin1String("cannot be read")));
}

} // namespace
