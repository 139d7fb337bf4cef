// Changes made while a run holds the workspace: each is applied, and reaches what shows it, once
// the run has ended.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <atomic>

#include "tests/gui/MainWindowFixture.h"
#include "ui/PanelFormulas.h"
#include "ui/views/ResultViewer.h"
#include "workspace/DrawingViews.h"

namespace quill::test {

namespace {

// slider picks a panel slider by its Panel member, middle gives 0 for a label with no picture, and
// composed lays a view's layers over the workspace colour, as the views show them.
class WindowChangesTest : public MainWindowTest {
  protected:
    QSlider* slider(int Panel::*member) { return window.controls().widget<QSlider>(member); }
    // The middle pixel of a label's picture.
    QRgb middle(QLabel* label) {
        const QImage image = label->pixmap().toImage();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
    }
    QImage composed(const LayeredPicture& view) { return view.compose(ws().WorkspaceColor); }
};

} // namespace

// The box index is TextureIndex minus one, so choosing index 1 gives texture 2, but only once the
// run ends. Choosing 0 and then 1 again with no run going must load the same image, so the texture
// held back during the run is the one a normal choice gives.
TEST_F(WindowChangesTest, ATextureChosenDuringARunIsTheOneLoadedAndLaidAfterIt) {
    ASSERT_GE(ws().TextureList.size(), 2);
    ASSERT_EQ(ws().TextureIndex, 1);
    auto* box = window.controls().widget<QComboBox>(&Panel::TextureBox);
    startHeldRun();
    box->setCurrentIndex(1);
    EXPECT_EQ(ws().TextureIndex, 1) << "the run's texture stays until it ends";
    endHeldRun();
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(ws().TextureIndex, 2);
    const QImage held = composed(ws().TextureImg);
    // The same texture as the one chosen with no run going.
    box->setCurrentIndex(0);
    box->setCurrentIndex(1);
    EXPECT_EQ(composed(ws().TextureImg), held);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

// The thumbnail keeps its grey during the run, and a brightness of 60 then lifts it by more than
// 20.
TEST_F(WindowChangesTest, ABrightnessChangedDuringARunReachesTheThumbnailAfterIt) {
    openPicture(64, 48, QColor(90, 90, 90));
    auto* thumb = find<QLabel>("ImgEnVw");
    const int before = qGray(middle(thumb));
    startHeldRun();
    slider(&Panel::BrightnessBar)->setValue(60);
    EXPECT_EQ(qGray(middle(thumb)), before) << "no preview while the run owns the picture";
    endHeldRun();
    EXPECT_EQ(ws().panel.BrightnessBar, 60);
    EXPECT_GT(qGray(middle(thumb)), before + 20);
}

TEST_F(WindowChangesTest, TheLayerControlsReachTheDrawingViewsAfterARun) {
    window.resize(1000, 750);
    window.show();
    openPicture(80, 60);
    ASSERT_TRUE(window.selectTab("draw"));
    ASSERT_TRUE(window.selectTab("crazy"));
    auto* crazy = find<ui::ResultViewer>("CrazyImgEn");
    auto* draw = find<ui::ResultViewer>("DrawImgEn");
    auto* trans = find<QSlider>("TransBar");
    auto* grid = window.controls().widget<QCheckBox>(&Panel::GridLayerBox);

    // Opacity is 255 minus TransBar, so 100 gives 155; unticking the grid hides its layer in the
    // drawing view.
    startHeldRun();
    trans->setValue(100);
    grid->setChecked(false);
    endHeldRun();
    EXPECT_EQ(ws().CrazyImgEn.layer(kPaintingLayer).opacity, 155);
    EXPECT_FALSE(ws().DrawImgEn.layer(kDrawGridLayer).visible);
    EXPECT_EQ(crazy->image(), composed(ws().CrazyImgEn));
    EXPECT_EQ(draw->image(), composed(ws().DrawImgEn));

    // And with no run going, at once; the picture's transparency too.
    trans->setValue(0);
    grid->setChecked(true);
    slider(&Panel::DrawTransBar)->setValue(100);
    EXPECT_EQ(ws().CrazyImgEn.layer(kPaintingLayer).opacity, 255);
    EXPECT_TRUE(ws().DrawImgEn.layer(kDrawGridLayer).visible);
    EXPECT_EQ(ws().DrawImgEn.layer(kDrawPictureLayer).opacity, 100);
    EXPECT_EQ(crazy->image(), composed(ws().CrazyImgEn));
    EXPECT_EQ(draw->image(), composed(ws().DrawImgEn));
}

// The size panel and the zoom follow the tab at once, but ArtMode changes only after the run, and
// the next start runs in ASCII mode.
TEST_F(WindowChangesTest, ATabChosenDuringARunGivesTheModeOfTheNextStart) {
    window.resize(1000, 750);
    window.show();
    openPicture(64, 48);
    startHeldRun();
    ASSERT_TRUE(window.selectTab("ascii"));
    // The size panel and the zoom follow the tab shown at once.
    EXPECT_EQ(find<QLabel>("SizePanel")->text(),
              ui::SizePanelText(ui::EstimatedSizeMB(kASCIIMode, doc.shown(), {64, 48}),
                                ws().LangText(117)));
    ASSERT_TRUE(window.selectTab("crazy"));
    const float viewerScale = find<ui::ResultViewer>("Viewer32")->scale();
    find<QPushButton>("ZoomBtn2")->click();
    // In the crazy tab the 200% button zooms only the drawing view; the viewer keeps its scale.
    EXPECT_FLOAT_EQ(find<ui::ResultViewer>("CrazyImgEn")->scale(), 2.0f);
    EXPECT_FLOAT_EQ(find<ui::ResultViewer>("Viewer32")->scale(), viewerScale);
    ASSERT_TRUE(window.selectTab("ascii"));
    endHeldRun();

    EXPECT_EQ(ws().ArtMode, kASCIIMode);
    EXPECT_EQ(find<QPushButton>("StartBtn")->text(), ws().LangText(248));
    // Zeroed so the check after the run shows that the run itself laid the grid.
    ws().GridCols = 0;
    const RunOutcome outcome = runToEnd();
    EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(doc.runMode(), kASCIIMode);
    EXPECT_GT(ws().GridCols, 0) << "an ASCII run lays a character grid";
}

} // namespace quill::test

namespace quill::test {

// Apply lays the texture under the result of the tab shown, and that view shows it.
TEST_F(MainWindowTest, TheTextureIsLaidUnderTheCrazyPaintingAndShownInItsView) {
    window.resize(1000, 750);
    window.show();
    openPicture(64, 48);
    ASSERT_TRUE(window.selectTab("crazy"));
    ASSERT_TRUE(runToEnd().ok());
    // The crazy result is taken before Apply, so the view's picture must change to the workspace's
    // composed layers with the texture under them.
    const QImage painted = find<ui::ResultViewer>("CrazyImgEn")->image();
    window.pages().tools->applyTextureButton()->click();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    const QImage shown = find<ui::ResultViewer>("CrazyImgEn")->image();
    EXPECT_EQ(shown, ws().CrazyImgEn.compose(ws().WorkspaceColor));
    EXPECT_NE(shown, painted);
}

} // namespace quill::test
