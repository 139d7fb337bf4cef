#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "tests/gui/MainWindowFixture.h"
#include "ui/LanguageBinder.h"
#include "ui/PanelFormulas.h"
#include "ui/views/ResultViewer.h"

namespace quill::test {

TEST_F(MainWindowTest, StartsOnTheMosaicTabWithNoPictureAndEveryControlBound) {
    EXPECT_TRUE(ws().SourceBmp.isEmpty());
    EXPECT_FALSE(ws().Updating);
    EXPECT_EQ(ws().ArtMode, kMosaicMode);
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_EQ(find<QPushButton>("StartBtn")->text(), ws().LangText(4));
    // Every control of the table has its widget, with its range; the sliders show the panel.
    for (const ControlSpec& spec : ControlTable()) {
        if (QLatin1String(spec.tab) == QLatin1String("Viewer"))
            continue; // the zoom panel makes its own two sliders
        QWidget* w = window.controls().widget(spec);
        ASSERT_NE(w, nullptr) << spec.name;
        EXPECT_EQ(w->objectName(), QLatin1String(spec.name));
        if (auto* slider = qobject_cast<QSlider*>(w)) {
            EXPECT_EQ(slider->maximum(), spec.max) << spec.name;
            EXPECT_EQ(slider->value(), GetControl(ws().panel, spec)) << spec.name;
        }
    }
}

// The label texts of the parameter panel, as the user moves the sliders.
TEST_F(MainWindowTest, SliderLabelsFollowThePanel) {
    auto slider = [&](int Panel::*member) { return window.controls().widget<QSlider>(member); };
    slider(&Panel::FontSizeBar)->setValue(20);
    EXPECT_EQ(ws().panel.LineDistBar, 32);
    EXPECT_EQ(slider(&Panel::LineDistBar)->value(), 32);
    EXPECT_EQ(find<QLabel>("LineDistLbl")->text(), ws().LangText(100) + ": 32");

    window.controls().widget<QComboBox>(&Panel::MatchBox)->setCurrentIndex(2); // Fixed
    slider(&Panel::FontSizeBar)->setValue(21);
    slider(&Panel::FontSizeBar)->setValue(20);
    EXPECT_EQ(ws().panel.LineDistBar, 24);

    slider(&Panel::FontSizeBar)->setValue(9);
    EXPECT_EQ(slider(&Panel::LineDistBar)->minimum(), 4);

    slider(&Panel::TextureTransBar)->setValue(166);
    EXPECT_EQ(find<QLabel>("TextureTransLbl")->text(), ws().LangText(66) + ": 65%");
    slider(&Panel::ShadeAngleBar)->setValue(180);
    EXPECT_EQ(find<QLabel>("ShadeAngleLbl")->text(), ws().LangText(23) + QString::fromUtf8(": 0°"));
    slider(&Panel::SizeBar)->setValue(3);
    EXPECT_EQ(find<QLabel>("SizeLbl")->text(), ws().LangText(113) + ": 1.5");
}

TEST_F(MainWindowTest, CharactersPerLineOfAnAsciiResult) {
    openPicture(1200, 40);
    window.controls().widget<QSlider>(&Panel::SizeBar2)->setValue(2);
    window.controls().widget<QSlider>(&Panel::FontSizeBar2)->setValue(16);
    EXPECT_EQ(find<QLabel>("CharsLineLbl")->text(), ws().LangText(33) + ": 50");
}

// Selecting each tab: the mode, the Start caption and button, the view shown.
TEST_F(MainWindowTest, TabChangeTable) {
    struct Row {
        const char* tab;
        int mode;
        int captionKey;
        bool startVisible;
        const char* view;
    };
    const Row rows[] = {
        {"ascii", kASCIIMode, 248, true, "ViewerBorder"},
        {"word", kWordMode, 253, true, "ViewerBorder"},
        {"crazy", kCrazyMode, 249, true, "CrazyImgEn"},
        {"draw", kDrawMode, 247, true, "DrawImgEn"},
        {"text", kWordMode, 250, false, "ViewerBorder"},
        {"video", kVideoMode, 252, true, "VideoPanel"},
        {"tools", kVideoMode, 252, true, "VideoPanel"}, // Tools leaves everything as it was
        {"mosaic", kMosaicMode, 4, true, "ViewerBorder"},
    };
    window.show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tab);
        ASSERT_TRUE(window.selectTab(QLatin1String(row.tab)));
        EXPECT_EQ(ws().ArtMode, row.mode);
        auto* start = find<QPushButton>("StartBtn");
        EXPECT_EQ(start->text(), ws().LangText(row.captionKey));
        EXPECT_EQ(start->isVisible(), row.startVisible);
        for (const char* view : {"ViewerBorder", "CrazyImgEn", "DrawImgEn", "VideoPanel"})
            EXPECT_EQ(find<QWidget>(view)->isVisible(), QLatin1String(view) == row.view) << view;
        EXPECT_EQ(find<QWidget>("ZoomPanel")->isVisible(), QLatin1String(row.view) != "VideoPanel");
    }
}

// The crazy and draw views are hidden until their tab is chosen: the picture is fitted to the
// place the view fills, not to the size of a view that has not been laid out yet.
TEST_F(MainWindowTest, TheCrazyAndDrawViewsFitThePictureWhenTheirTabIsFirstChosen) {
    window.resize(1000, 750);
    window.show();
    openPicture(400, 300);
    const QSize place = find<QWidget>("ViewStack")->size();
    const float fit = 0.95f * std::min(place.width() / 400.0f, place.height() / 300.0f);
    for (const char* tab : {"crazy", "draw"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(window.selectTab(QLatin1String(tab)));
        const char* name = QLatin1String(tab) == "crazy" ? "CrazyImgEn" : "DrawImgEn";
        auto* view = find<ui::ResultViewer>(name);
        EXPECT_NEAR(view->scale(), fit, 0.02f);
    }
}

TEST_F(MainWindowTest, AMosaicRunShowsItsResultAndLeavesTheProgramIdle) {
    openPicture(64, 48);
    const RunOutcome outcome = runToEnd();
    EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_FALSE(doc.busy());
    EXPECT_FALSE(ws().ViewerImage.isNull());
    EXPECT_TRUE(find<QPushButton>("StartBtn")->isEnabled());
    EXPECT_TRUE(find<QAction>("Save1")->isEnabled());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

TEST_F(MainWindowTest, StartDuringARunIsIgnoredAndEverythingThatChangesStateWaits) {
    openPicture(64, 48);
    QSignalSpy shown(&window, &ui::MainWindow::runShown);
    ASSERT_TRUE(window.start());
    EXPECT_FALSE(window.start());
    EXPECT_FALSE(find<QPushButton>("StartBtn")->isEnabled());
    EXPECT_FALSE(find<QAction>("Newpicture1")->isEnabled());
    EXPECT_FALSE(find<QAction>("Save1")->isEnabled());
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(find<QAction>("Newpicture1")->isEnabled());
}

TEST_F(MainWindowTest, CancelKeepsThePartialResultAndAllowsANewRun) {
    // Large enough that the run cannot end before Cancel is pressed.
    openPicture(2000, 2000);
    window.controls().widget<QSlider>(&Panel::FontSizeBar)->setValue(8);
    QSignalSpy shown(&window, &ui::MainWindow::runShown);
    ASSERT_TRUE(window.start());
    // Cancel once the drawing is under way (before, it stops the reading and nothing is made).
    auto* gauge = window.findChild<QProgressBar*>(QStringLiteral("ProgressGauge"));
    ASSERT_NE(gauge, nullptr);
    for (int i = 0; i < 6000 && gauge->value() <= 0 && shown.isEmpty(); ++i)
        shown.wait(10);
    ASSERT_TRUE(shown.isEmpty()) << "the run ended before it could be cancelled";
    doc.cancelRun(); // the run ends after the row it is drawing
    ASSERT_TRUE(shown.wait(60000));
    const auto cancelled = shown.at(0).at(0).value<RunOutcome>();
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(ws().ViewerImage.isNull());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(doc.busy());
    openPicture(64, 48);
    const RunOutcome again = runToEnd();
    EXPECT_TRUE(again.ok());
    EXPECT_FALSE(again.cancelled);
}

TEST_F(MainWindowTest, ARefusedRunShowsItsMessage) {
    const RunOutcome outcome = runToEnd(); // no picture is open
    EXPECT_FALSE(outcome.ok());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first(), outcome.error);
    EXPECT_FALSE(doc.busy());
}

TEST_F(MainWindowTest, ClosingDuringARunWaitsForItAndThenCloses) {
    openPicture(64, 48);
    window.show();
    QSignalSpy shown(&doc, &ui::Document::runFinished);
    ASSERT_TRUE(window.start());
    EXPECT_FALSE(window.close()); // refused for now: the run is cancelled first
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(shown.wait(60000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(doc.busy());
}

TEST_F(MainWindowTest, AfterARunTheMatchBoxShowsLuminanceAgainWithoutMovingTheRowPitch) {
    openPicture(64, 48);
    window.controls().widget<QComboBox>(&Panel::MatchBox)->setCurrentIndex(2);
    const int pitch = ws().panel.LineDistBar;
    runToEnd();
    EXPECT_EQ(ws().panel.MatchBox, 0);
    EXPECT_EQ(window.controls().widget<QComboBox>(&Panel::MatchBox)->currentIndex(), 0);
    EXPECT_EQ(ws().panel.LineDistBar, pitch);
}

} // namespace quill::test

namespace quill::test {

// Every place a language text goes to exists in the window. Label15 alone is left out: its
// "Transparency" heading would repeat the texture transparency slider's own label.
TEST_F(MainWindowTest, EveryWidgetTheLanguageTextsNameExists) {
    QStringList missing;
    for (const QString& name : ui::BoundObjectNames())
        if (!window.findChild<QObject*>(name) && name != QLatin1String("Label15"))
            missing << name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

} // namespace quill::test
