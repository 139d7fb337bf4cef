/*
 * Checks the zoom arithmetic, the halving behind the image pyramid, and a ResultViewer driven
 * through a ZoomPanel bound to a Document. The pure functions are tested first on tables of sizes
 * and expected scales or slider values. The fixture then builds the three objects and finds the
 * panel's widgets by object name, so each test can move a control and read back the document's
 * shown values, the slider, the label and the viewer's scale. The painting tests render the viewer
 * into an image and compare single pixels against the picture, the workspace colour or a set
 * background.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/TestSupport.h"
#include "ui/Document.h"
#include "ui/views/ImagePyramid.h"
#include "ui/views/ResultViewer.h"
#include "ui/views/Zoom.h"
#include "ui/views/ZoomPanel.h"

namespace quill::test {
namespace {

using ui::ZoomSender;

// A picture whose pixel (x, y) is colour(x, y).
template <typename F> QImage Picture(int w, int h, F colour) {
    // ARGB32 keeps whatever alpha the colour function returns, which the painting test needs for
    // its one fully transparent pixel.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

// Takes a plain function pointer, so callers pass capture-free lambdas; each value v becomes the
// opaque grey qRgb(v, v, v).
QImage Grey(int w, int h, int (*value)(int, int)) {
    return Picture(w, h, [value](int x, int y) {
        const int v = value(x, y);
        return qRgb(v, v, v);
    });
}

// Used where only the picture's size matters, as in the panning cases.
QImage Plain(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

// Paints the viewer into an image of its own size, so single pixels can be compared with what the
// picture and the background should give.
QImage Shot(ui::ResultViewer& viewer) {
    QImage shot(viewer.size(), QImage::Format_RGB32);
    viewer.render(&shot);
    return shot;
}

// The colour expected wherever the picture does not cover the viewer, until setBackground replaces
// it.
const QRgb kWorkspace = qRgb(181, 171, 145);

} // namespace

// The view is 696 x 622, so the scale is 0.95 times the smaller of 696 / width and 622 / height,
// and the bar is 100 times the scale, rounded and kept within 5 to 200: 100 x 100 gives 5.909,
// clamped to 200; 20000 x 600 gives 3.3, raised to 5; 600 x 1000 gives 0.95 * 0.622, that is
// 59.09, so 59.
TEST(Zoom, FitScaleFitsTheTighterSideAndTheSliderRoundsAndClampsIt) {
    const QSize view(696, 622);
    const struct {
        QSize picture;
        double scale;
        int bar;
    } cases[] = {
        {{100, 100}, 5.909, 200},   // 0.95 * 6.22, beyond the slider
        {{20000, 600}, 0.03306, 5}, // 0.95 * 696 / 20000, below it
        {{1000, 1000}, 0.5909, 59}, // the height is the tighter side
        {{600, 1000}, 0.5909, 59},  //
        {{0, 0}, 1.0, 100},         // no picture: nothing to fit, no NaN
    };
    for (const auto& c : cases) {
        const float scale = ui::FitScale(view, c.picture);
        EXPECT_NEAR(scale, c.scale, 5e-5) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(ui::ZoomBarOfScale(scale), c.bar) << c.picture.width();
    }
    // Round: halves go to the even neighbour.
    EXPECT_EQ(ui::ZoomBarOfScale(0.125f), 12);
    // 12.5 goes down to 12 and 37.5 up to 38; rounding halves up would fail the first line.
    EXPECT_EQ(ui::ZoomBarOfScale(0.375f), 38);
}

TEST(Zoom, ButtonsSetTheSliderAndTheLabelFollowsIt) {
    // The viewer's zoom reads fit as a scale (0.3 gives 30, 42.5 is clamped to 200), the drawing
    // views' zoom as a percentage (0.3 is raised to 5, 42.5 gives 42 and 43.5 gives 44). OneX and
    // TwoX give 100 and 200 to both; Slider and None keep the bar as given.
    const struct {
        ZoomSender sender;
        int bar;
        float fit; // ViewerFitScale, or DrawViewFitZoom for the drawing views
        int viewer;
        int drawing;
    } cases[] = {
        {ZoomSender::Fit, 50, 0.3f, 30, 5},     {ZoomSender::Fit, 50, 42.5f, 200, 42},
        {ZoomSender::Fit, 50, 43.5f, 200, 44},  {ZoomSender::OneX, 50, 0.3f, 100, 100},
        {ZoomSender::TwoX, 50, 0.3f, 200, 200}, {ZoomSender::Slider, 73, 0.3f, 73, 73},
        {ZoomSender::None, 73, 0.3f, 73, 73},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::Viewer32ZoomBar(c.sender, c.bar, c.fit), c.viewer) << int(c.sender);
        EXPECT_EQ(ui::ImgEnZoomBar(c.sender, c.bar, c.fit), c.drawing) << int(c.sender);
    }
    EXPECT_EQ(ui::ZoomLabel(37), "37%");
    // The viewer's scale is the bar divided by 100.
    EXPECT_FLOAT_EQ(ui::ViewerScaleOf(5), 0.05f);
}

TEST(ImagePyramid, HalvingAveragesEachTwoByTwoAndOddEdgesAverageWhatTheyHave) {
    const QImage picture = Grey(3, 3, [](int x, int y) { return 10 * x + 60 * y; });
    // An odd side rounds up, so 3 x 3 gives 2 x 2 and the last row and column average only the
    // pixels they have.
    const QImage half = ui::HalvePicture(picture);
    ASSERT_EQ(half.size(), QSize(2, 2));
    EXPECT_EQ(half.pixel(0, 0), qRgb(35, 35, 35));    // 0, 10, 60, 70
    EXPECT_EQ(half.pixel(1, 0), qRgb(50, 50, 50));    // 20, 80
    EXPECT_EQ(half.pixel(0, 1), qRgb(125, 125, 125)); // 120, 130
    EXPECT_EQ(half.pixel(1, 1), qRgb(140, 140, 140)); // 140

    // The pyramid keeps halving until 1 x 1 is reached; a 5 x 3 picture takes three halvings, so
    // there are four levels counting the picture itself.
    const ui::ImagePyramid pyramid(Grey(5, 3, [](int, int) { return 0; }));
    ASSERT_EQ(pyramid.levelCount(), 4); // 5 x 3, 3 x 2, 2 x 1, 1 x 1
    EXPECT_EQ(pyramid.level(3).size(), QSize(1, 1));
}

class ViewerTest : public ::testing::Test {
  protected:
    // The same 696 x 622 view as the Zoom test, so the fit cases here give the same bars.
    ViewerTest() { viewer.resize(696, 622); }
    // A missing name records a failure and returns null.
    template <typename W> W* find(const char* name) {
        W* w = panel.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString zoomLabel() { return find<QLabel>("ZoomLbl")->text(); }

    ui::Document doc;
    ui::ResultViewer viewer;
    // Declared after doc and viewer because the panel is built from both; reordering the members
    // would hand it objects not yet constructed.
    ui::ZoomPanel panel{doc, viewer};
};

// The viewer takes its scale from the rounded and clamped bar, not the raw fit: 100 x 100 fits at
// 5.909 but shows at 2.0 because the bar stops at 200.
TEST_F(ViewerTest, SetZoomFitsTheResultWithinTheSlidersRange) {
    const struct {
        QSize picture;
        int bar;
        float scale;
    } cases[] = {
        {{100, 100}, 200, 2.0f},
        {{20000, 600}, 5, 0.05f},
        {{1000, 1000}, 59, 0.59f},
    };
    for (const auto& c : cases) {
        panel.SetZoom(c.picture);
        EXPECT_EQ(doc.shown().ZoomBar, c.bar);
        EXPECT_EQ(find<QSlider>("ZoomBar")->value(), c.bar);
        EXPECT_EQ(zoomLabel(), ui::ZoomLabel(c.bar));
        EXPECT_FLOAT_EQ(viewer.scale(), c.scale) << c.picture.width();
    }
}

TEST_F(ViewerTest, OneXThenTwoXShowTheirZoomAndTheHandAboveOneHundred) {
    EXPECT_EQ(zoomLabel(), "100%");
    EXPECT_EQ(doc.shown().ZoomBar, 20);
    find<QPushButton>("ZoomBtn1")->click();
    EXPECT_EQ(zoomLabel(), "100%");
    EXPECT_FLOAT_EQ(viewer.scale(), 1.0f);
    // At 100% the cursor stays an arrow; only above it does the pointing hand show.
    EXPECT_EQ(viewer.cursor().shape(), Qt::ArrowCursor);
    find<QPushButton>("ZoomBtn2")->click();
    EXPECT_EQ(zoomLabel(), "200%");
    EXPECT_EQ(find<QSlider>("ZoomBar")->value(), 200);
    EXPECT_FLOAT_EQ(viewer.scale(), 2.0f);
    EXPECT_EQ(viewer.cursor().shape(), Qt::PointingHandCursor);
}

// Both ways are checked: the slider writes the document, which sets the viewer's scale, and a
// value put into the document moves the slider, the label and the viewer.
TEST_F(ViewerTest, TheSliderGoesThroughTheDocumentAndFollowsIt) {
    find<QSlider>("ZoomBar")->setValue(150);
    EXPECT_EQ(doc.shown().ZoomBar, 150);
    EXPECT_FLOAT_EQ(viewer.scale(), 1.5f);
    doc.setControl(&Panel::ZoomBar, 80);
    EXPECT_EQ(find<QSlider>("ZoomBar")->value(), 80);
    EXPECT_EQ(zoomLabel(), "80%");
    EXPECT_FLOAT_EQ(viewer.scale(), 0.8f);
}

// In a drawing mode the Fit button and the slider only emit drawViewZoomRequested; the drawing fit
// must be set before the click, and 42.5 becomes 42 as the percentage rounding above gives.
TEST_F(ViewerTest, InTheDrawingModesTheZoomGoesToTheDrawingViews) {
    doc.ws().ArtMode = kCrazyMode;
    QSignalSpy spy(&panel, &ui::ZoomPanel::drawViewZoomRequested);
    panel.setDrawViewFitZoom(42.5f);
    find<QPushButton>("ZoomBtn0")->click();
    find<QSlider>("ZoomBar")->setValue(150);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 42);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 150);
    EXPECT_EQ(zoomLabel(), "150%");
    EXPECT_FLOAT_EQ(viewer.scale(), 1.0f) << "the viewer keeps its scale";
}

// The layer's opacity is 255 minus the bar, so a bar of 100 signals 155.
TEST_F(ViewerTest, TransparencyIsShownOnRequestAndGivesTheLayerOpacity) {
    auto* bar = find<QSlider>("TransBar");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(find<QLabel>("TransLbl")->isHidden());
    panel.setTransparencyShown(true);
    EXPECT_FALSE(bar->isHidden());
    QSignalSpy spy(&panel, &ui::ZoomPanel::crazyLayerTransparency);
    bar->setValue(100);
    EXPECT_EQ(doc.shown().TransBar, 100);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 155);
}

// A 2000 x 2000 picture in the 696 x 622 view starts centred at (2000 - 696) / 2 = 652 and (2000 -
// 622) / 2 = 689. A drag moves the scroll by the opposite of the mouse: (-100, -50) gives (752,
// 739). The last drag of (690, 620) would give -38 across, held at 0, and 689 - 620 = 69 down.
TEST_F(ViewerTest, OnlyALeftButtonDragPansAndThePictureFollowsTheMouse) {
    const struct {
        Qt::MouseButton button;
        QPoint from, to;
        QPoint scroll; // after the drag; it starts centred at (652, 689)
    } cases[] = {
        {Qt::LeftButton, {300, 300}, {200, 250}, {752, 739}},
        {Qt::RightButton, {300, 300}, {200, 250}, {652, 689}},
        {Qt::LeftButton, {1, 1}, {691, 621}, {0, 69}}, // stops at the picture's edge
    };
    for (const auto& c : cases) {
        // Without the empty picture each later pass would show a picture of the same size, which
        // keeps the previous drag's scroll instead of recentring.
        viewer.setImage(QImage()); // a new picture of another size is shown centred
        viewer.setImage(Plain(2000, 2000));
        ASSERT_EQ(viewer.scrollPosition(), QPoint(652, 689));
        QTest::mousePress(&viewer, c.button, {}, c.from);
        EXPECT_EQ(viewer.MouseDragging(), c.button == Qt::LeftButton);
        if (viewer.MouseDragging()) {
            EXPECT_EQ(viewer.cursor().shape(), Qt::SizeAllCursor);
        }
        // Two moves make the drag, so the final scroll also checks that successive steps add up to
        // the whole distance.
        QTest::mouseMove(&viewer, (c.from + c.to) / 2);
        QTest::mouseMove(&viewer, c.to);
        QTest::mouseRelease(&viewer, c.button, {}, c.to);
        EXPECT_EQ(viewer.scrollPosition(), c.scroll) << c.button;
        EXPECT_FALSE(viewer.MouseDragging());
        EXPECT_EQ(viewer.cursor().shape(), Qt::ArrowCursor);
    }
}

// In the 20 x 20 viewer the 4 x 4 picture is drawn at (20 - 8) / 2 = 6 when doubled and at (20 -
// 2) / 2 = 9 when halved. A halved block averages columns 0 and 1 to 30 or columns 2 and 3 to 150,
// that is 120 * x + 30; the block holding the transparent pixel still averages its colour.
TEST_F(ViewerTest, PaintsThePictureCentredAtTwiceAndAtHalfItsSize) {
    // Distinct colours; the 2 x 2 blocks average to whole numbers. One pixel is fully transparent:
    // its colour is shown all the same, as the saved JPEG or BMP keeps it.
    const QImage picture = Picture(
        4, 4, [](int x, int y) { return qRgba(60 * x, 60 * y, 200, x == 3 && y == 3 ? 0 : 255); });
    viewer.resize(20, 20);
    viewer.setImage(picture);

    viewer.setScale(2.0f); // 8 x 8 at (6, 6)
    QImage shot = Shot(viewer);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(shot.pixel(6 + x, 6 + y), qRgb(60 * (x / 2), 60 * (y / 2), 200))
                << x << "," << y;
    // Points just outside the doubled picture, which spans 6 to 13 on each axis.
    for (const QPoint p :
         {QPoint(0, 0), QPoint(5, 6), QPoint(14, 13), QPoint(6, 14), QPoint(19, 19)})
        EXPECT_EQ(shot.pixel(p), kWorkspace) << p.x() << "," << p.y();

    viewer.setScale(0.5f); // 2 x 2 at (9, 9), each pixel the average of a block
    shot = Shot(viewer);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(shot.pixel(9 + x, 9 + y), qRgb(120 * x + 30, 120 * y + 30, 200))
                << x << "," << y;
    for (const QPoint p : {QPoint(8, 9), QPoint(11, 10), QPoint(9, 8), QPoint(10, 11)})
        EXPECT_EQ(shot.pixel(p), kWorkspace) << p.x() << "," << p.y();

    // The corner lies outside the picture, so it shows the new background.
    viewer.setBackground(MakeTColor(1, 2, 3));
    EXPECT_EQ(Shot(viewer).pixel(0, 0), qRgb(1, 2, 3));
}

// The scroll position counts scaled pixels: screen pixel (x, y) shows picture pixel ((31 + x) / 2,
// (45 + y) / 2), so (0, 0) gives (15, 22) and (19, 19) gives (25, 32).
TEST_F(ViewerTest, AScrolledViewShowsThePictureFromItsScrollPosition) {
    viewer.resize(20, 20);
    viewer.setImage(Picture(100, 100, [](int x, int y) { return qRgb(2 * x, 2 * y, 7); }));
    viewer.setScale(2.0f);
    viewer.setScrollPosition({31, 45});
    const QImage shot = Shot(viewer);
    EXPECT_EQ(shot.pixel(0, 0), qRgb(2 * 15, 2 * 22, 7));
    EXPECT_EQ(shot.pixel(1, 0), qRgb(2 * 16, 2 * 22, 7));
    EXPECT_EQ(shot.pixel(19, 19), qRgb(2 * 25, 2 * 32, 7));
    // The same picture again (a run made anew) stays where it was.
    viewer.setImage(Picture(100, 100, [](int, int) { return qRgb(0, 0, 0); }));
    EXPECT_EQ(viewer.scrollPosition(), QPoint(31, 45));
}

} // namespace quill::test
