// The crazy and the draw view in the window: the pen from the mouse and the timer, the keys
// seen before the focused control, the grid size, the sign set, and the view's own arithmetic
// (the picture point under the pointer, the halved copies mended after a pen step).
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "raster/LayeredPicture.h"
#include "tests/gui/MainWindowFixture.h"
#include "ui/tabs/CrazyTab.h"
#include "ui/tabs/DrawTab.h"
#include "ui/views/DrawingView.h"
#include "ui/views/ImagePyramid.h"
#include "ui/views/PenInput.h"
#include "ui/views/ViewArea.h"
#include "ui/views/Zoom.h"
#include "workspace/DrawingViews.h"

namespace quill::test {
namespace {

// Each case expects round-half-to-even of (view + scroll − offset) × 100 / zoom. For example, at
// zoom 50 with scroll 100, view x 10 gives (10 + 100) × 2 = 220. With offset 50 at zoom 200, view
// x 60 gives (60 − 50) / 2 = 5.
TEST(DrawingViewPoints, AViewPointMapsToThePictureAtEachZoomAndScroll) {
    struct Case {
        QPointF view;
        QPoint scroll, offset;
        int zoom;
        QPoint picture;
    };
    for (const Case& c : {
             Case{{10, 20}, {0, 0}, {0, 0}, 100, {10, 20}},
             Case{{10, 20}, {30, 40}, {0, 0}, 100, {40, 60}},
             Case{{10, 21}, {0, 0}, {0, 0}, 50, {20, 42}},
             Case{{10, 20}, {100, 0}, {0, 0}, 50, {220, 40}},
             Case{{11, 20}, {0, 0}, {0, 0}, 200, {6, 10}},   // 5.5 -> 6 (to even)
             Case{{13, 20}, {0, 0}, {0, 0}, 200, {6, 10}},   // 6.5 -> 6 (to even)
             Case{{60, 70}, {0, 0}, {50, 50}, 200, {5, 10}}, // a centred picture's offset
             Case{{40, 40}, {0, 0}, {50, 50}, 100, {-10, -10}},
         })
        EXPECT_EQ(ui::PictureOfViewPoint(c.view, c.scroll, c.offset, c.zoom), c.picture)
            << c.view.x() << "," << c.view.y() << " at " << c.zoom;
}

// A 37 × 23 picture with odd sizes and a gradient, so every halved level differs. A 9 × 6 block is
// pasted inside it, over the bottom-right edge and past the top-left corner. After each paste,
// every level must equal that of a pyramid built afresh, so a partial update has to clip and
// recompute the halved copies just as a full build does.
TEST(ImagePyramidReplace, AReplacedAreaGivesTheCopiesOfTheWholeNewPicture) {
    QImage picture(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    ui::ImagePyramid pyramid(picture.copy());
    QImage part(9, 6, QImage::Format_RGB32);
    part.fill(qRgb(250, 10, 60));
    for (const QPoint at : {QPoint(5, 3), QPoint(31, 19), QPoint(-3, -2)}) {
        pyramid.replace(at, part);
        // The reference picture gets the same paste, which QPainter clips at the picture's edges.
        QPainter(&picture).drawImage(at, part);
        const ui::ImagePyramid fresh(picture.copy());
        ASSERT_EQ(pyramid.levelCount(), fresh.levelCount());
        for (int i = 0; i < fresh.levelCount(); ++i)
            EXPECT_EQ(pyramid.level(i), fresh.level(i)) << "level " << i << " at " << at.x();
    }
}

class DrawingViewsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A fixed window size, so the views' sizes and centre points are the same on each run.
        window.resize(1018, 710);
        window.show();
        openPicture(400, 300, QColor(70, 70, 70));
    }
    ui::ViewArea& views() { return window.views(); }
    // The view shows what its layers compose to, after any number of partial updates.
    void expectViewShowsLayers(ui::DrawingView& view, const LayeredPicture& layers) {
        EXPECT_EQ(view.image().convertToFormat(QImage::Format_RGB32),
                  layers.compose(ws().WorkspaceColor));
    }
};

TEST_F(DrawingViewsTest, TheMouseAndTheTimerPaintOnTheCrazyViewWhichShowsEachStep) {
    ASSERT_TRUE(window.selectTab("crazy"));
    ui::DrawingView& view = *views().crazyView();
    ASSERT_FALSE(view.image().isNull());
    // The pencil cursor is a bitmap at 200 percent and again at 100 percent.
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor); // the pencil, at any zoom
    view.setZoom(200);
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    view.setZoom(100);

    const QPoint at = view.rect().center();
    const QPoint picturePoint = view.pictureOf(at);
    QTest::mouseMove(&view, at);
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    EXPECT_TRUE(views().pen()->penTimerActive());
    // Ticking by hand instead of waiting on the timer makes the count exact: four ticks place four
    // glyphs.
    for (int i = 0; i < 4; ++i)
        views().pen()->tick();
    EXPECT_EQ(ws().PlacedCount, 4);
    EXPECT_EQ(ws().PlacedGlyphs[4].X, picturePoint.x());
    expectViewShowsLayers(view, ws().CrazyImgEn);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
    // Releasing the button stops the pen timer and moves the word line on to index 1.
    EXPECT_FALSE(views().pen()->penTimerActive());
    EXPECT_EQ(ws().WordLineIndex, 1);
}

TEST_F(DrawingViewsTest, KeysReachThePenBeforeTheFocusedEditWhichStillGetsThem) {
    ASSERT_TRUE(window.selectTab("crazy"));
    QLineEdit* edit = window.pages().crazy->wordEdit();
    edit->setFocus();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(edit->hasFocus());
    ws().TextLines = {"one", "two", "three"};
    ws().TextLastIndex = 2;
    // One press of Shift with Shift held, as the keyboard sends it.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // The press goes to the edit, yet the pen mode becomes 1 and the cursor an eraser, so the
    // window sees keys before the focused control.
    QApplication::sendEvent(edit, &shift);
    EXPECT_EQ(ws().PenMode, 1);
    EXPECT_EQ(views().crazyView()->penCursor(), PenCursor::Eraser);
    QTest::keyRelease(edit, Qt::Key_Shift);
    EXPECT_EQ(ws().PenMode, 0);
    // Page Down moves to the next text line, index 1, and puts "two" into the edit.
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(ws().WordLineIndex, 1);
    EXPECT_EQ(edit->text(), "two");
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), "twox"); // the edit still gets its keys
}

TEST_F(DrawingViewsTest, TheDrawPenDrawsAndAGridSizeChangeRebuildsTheGridAndThePen) {
    ASSERT_TRUE(window.selectTab("draw"));
    ui::DrawingView& view = *views().drawView();
    view.setZoom(100);
    const QImage blank = ws().DrawImgEn.layer(kDrawLinesLayer).picture.image();
    const QPoint from = view.rect().center() - QPoint(40, 0);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, from + QPoint(80, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(80, 0));
    // The picture point under the middle of the 80-pixel stroke must be black on the lines layer.
    const QPoint middle = view.pictureOf(from + QPoint(40, 0));
    EXPECT_EQ(QColor(ws().DrawImgEn.layer(kDrawLinesLayer).picture.image().pixel(middle)),
              QColor(Qt::black));
    expectViewShowsLayers(view, ws().DrawImgEn);

    const int cols = ws().DrawGridCols;
    // A font size of 72 in the draw mode sets the pen thickness to 18, leaves fewer grid columns
    // and erases the lines layer back to blank. The label then ends with the new "cols x rows".
    doc.setControl(&Panel::FontSizeBar5, 72);
    EXPECT_EQ(ws().panel.PenThickBar, 18);
    EXPECT_LT(ws().DrawGridCols, cols);
    EXPECT_EQ(ws().DrawImgEn.layer(kDrawLinesLayer).picture.image(), blank); // erased
    EXPECT_TRUE(find<QLabel>("Label2")->text().endsWith(
        QStringLiteral("%1 x %2").arg(ws().DrawGridCols).arg(ws().DrawGridRows)));
    expectViewShowsLayers(view, ws().DrawImgEn);
}

TEST_F(DrawingViewsTest, AKeyInTheEmptiedSignEditRestoresTheDefaultSetFirst) {
    ASSERT_TRUE(window.selectTab("draw"));
    QLineEdit* edit = window.pages().draw->signEdit();
    edit->setFocus();
    QApplication::setActiveWindow(&window);
    edit->selectAll();
    // Deleting everything leaves the edit empty. The next key, even End, which types nothing,
    // first restores the default set in both the edit and the panel.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(edit->text(), QStringLiteral("\\|/-_=+o"));
    EXPECT_EQ(ws().panel.SignEdit, QStringLiteral("\\|/-_=+o"));
}

} // namespace
} // namespace quill::test
