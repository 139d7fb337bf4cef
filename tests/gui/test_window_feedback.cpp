// What the window tells its user while they work: the zoom of the view on screen, the size of
// the result shown, what the program is doing, an empty view's hint, and messages whose icon
// says a refusal from a failure.
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "modes/ModeFigures.h"
#include "tests/gui/MainWindowFixture.h"
#include "ui/PanelFormulas.h"
#include "ui/tabs/TextTab.h"
#include "ui/views/ResultViewer.h"
#include "ui/views/ViewArea.h"
#include "ui/views/Zoom.h"

namespace quill::test {
namespace {

class WindowFeedbackTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window.resize(1018, 710);
        window.show();
    }
    QString zoomLabel() { return find<QLabel>("ZoomLbl")->text(); }
    QString viewerZoom() {
        return ui::ZoomLabel(ui::ZoomBarOfScale(window.views().viewer()->scale()));
    }
    QString status() { return find<QLabel>("StatusPanel")->text(); }
    // Types into the Text tab's text and waits for the text art it makes.
    void typeText(const char* keys) {
        QSignalSpy shown(&window, &ui::MainWindow::runShown);
        QLineEdit* edit = window.pages().text->asciiText();
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        ASSERT_TRUE(shown.wait(20000));
    }
};

// The viewer and the drawing views each keep a zoom; the label showed the last one set.
TEST_F(WindowFeedbackTest, TheZoomLabelTellsTheZoomOfTheViewOnScreen) {
    openPicture(3000, 200);
    ASSERT_TRUE(window.selectTab("ascii"));
    ASSERT_TRUE(runToEnd().ok());
    const QString viewer = viewerZoom();
    EXPECT_EQ(zoomLabel(), viewer);
    openPicture(1000, 900); // the drawing views fit this one, at another zoom
    ASSERT_TRUE(window.selectTab("crazy"));
    const QString crazy = zoomLabel();
    EXPECT_NE(crazy, viewer);
    for (const char* tab : {"text", "mosaic", "word"}) {
        ASSERT_TRUE(window.selectTab(tab));
        EXPECT_EQ(zoomLabel(), viewerZoom()) << tab;
        EXPECT_EQ(viewerZoom(), viewer) << tab << ": the viewer keeps its own zoom";
    }
    ASSERT_TRUE(window.selectTab("draw"));
    EXPECT_EQ(zoomLabel(), crazy);
}

// The size figure stayed that of the picture's mosaic while the Text tab showed its text art.
TEST_F(WindowFeedbackTest, TheSizePanelFollowsTheTextArtShown) {
    openPicture(600, 400);
    ASSERT_TRUE(window.selectTab("text"));
    typeText("Hi");
    const auto sizeText = [&](QSize of) {
        return ui::SizePanelText(EstimatedSizeMB(doc.artMode(), doc.shown(), of),
                                 ws().LangText(117));
    };
    const QSize art = ws().ViewerImage.size();
    ASSERT_FALSE(art.isEmpty());
    ASSERT_NE(sizeText(art), sizeText(ws().SourceSize())) << "the case must tell them apart";
    EXPECT_EQ(find<QLabel>("SizePanel")->text(), sizeText(art));
    ASSERT_TRUE(window.selectTab("mosaic"));
    EXPECT_EQ(find<QLabel>("SizePanel")->text(), sizeText(ws().SourceSize()));
}

TEST_F(WindowFeedbackTest, TheStatusPanelSaysWhatIsDoneAndReturnsToReady) {
    auto* noteTimer = window.findChild<QTimer*>("NoteTimer");
    ASSERT_NE(noteTimer, nullptr);
    noteTimer->setInterval(50);
    EXPECT_EQ(status(), ws().LangText(254));
    openPicture(300, 200);
    EXPECT_EQ(status(), "source-300x200.png: 300 x 200 pixels");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == ws().LangText(254); }, 5000));

    // While the run goes the panel names it; after it, how long it took.
    QStringList seen;
    QObject::connect(&doc, &ui::Document::busyChanged, [&](bool busy) {
        if (busy)
            seen << status();
    });
    ASSERT_TRUE(window.selectTab("mosaic"));
    ASSERT_TRUE(runToEnd().ok());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], "Mosaic: running...");
    EXPECT_TRUE(status().startsWith("Done in ")) << status().toStdString();
    EXPECT_TRUE(status().endsWith(" s")) << status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == ws().LangText(254); }, 5000));

    // A picture that cannot be read: the panel does not say it opened.
    const QString bad = tmp.filePath("bad.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_FALSE(window.openPicture(bad));
    EXPECT_EQ(status(), ws().LangText(254));
}

TEST_F(WindowFeedbackTest, AnEmptyViewSaysHowToOpenAPicture) {
    const QString hint = window.views().viewer()->hint();
    EXPECT_TRUE(hint.contains("File > New picture")) << hint.toStdString();
    // It is drawn: the empty viewer is not one flat colour.
    const QImage shot = window.views().viewer()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    bool drawn = false;
    for (int y = 0; y < shot.height() && !drawn; ++y)
        for (int x = 0; x < shot.width() && !drawn; ++x)
            drawn = shot.pixel(x, y) != shot.pixel(0, 0);
    EXPECT_TRUE(drawn);
    openPicture(30, 20);
    EXPECT_EQ(window.views().viewer()->hint(), QString());
}

// A command that cannot act now is a warning; only a failure is an error.
TEST_F(WindowFeedbackTest, ARefusalIsAWarningAndAFailureAnError) {
    ASSERT_TRUE(window.selectTab("mosaic"));
    runToEnd(); // no picture open
    ASSERT_EQ(dialogs.kinds.size(), 1);
    EXPECT_EQ(dialogs.kinds.last(), ui::MessageKind::Warning);
    EXPECT_FALSE(window.openPicture(tmp.filePath("missing.png")));
    ASSERT_EQ(dialogs.kinds.size(), 2);
    EXPECT_EQ(dialogs.kinds.last(), ui::MessageKind::Error);
}

TEST(SentenceCase, EachLineStartsWithACapitalUnlessItStartsWithAFileName) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"nothing to print yet: run this mode first", "Nothing to print yet: run this mode first"},
        {"Reading done", "Reading done"},
        {"photo.png: cannot be read", "photo.png: cannot be read"},
        {"/home/ann/x: cannot be read", "/home/ann/x: cannot be read"},
        {"notes: cannot be read", "notes: cannot be read"},
        {"the first line\nthe second", "The first line\nThe second"},
        {"über alles", "Über alles"},
        {"", ""},
        {"3 of 3 runs failed", "3 of 3 runs failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::SentenceCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown))
            << c.text;
}

} // namespace
} // namespace quill::test
