// What a desktop user expects of the window beyond its panels: previews that show the whole
// picture at the screen's resolution, a wheel that scrolls the settings
// column, file dialogs that open in a folder that exists.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include "tests/gui/MainWindowFixture.h"
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"
#include "ui/tabs/CrazyTab.h"
#include "ui/tabs/WordTab.h"

namespace quill::test {
namespace {

TEST_F(MainWindowTest, TheWordArtTuningViewShowsTheWholePictureShrunk) {
    // Dark on the left quarter only: a crop of the middle would show no dark at all.
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, 100, 100, Qt::black);
    const QString path = tmp.filePath(QStringLiteral("quarter.png"));
    ASSERT_TRUE(picture.save(path));
    ASSERT_TRUE(window.openPicture(path));
    ASSERT_TRUE(window.selectTab("word"));
    QLabel* view = window.pages().word->tuningView();
    const QPixmap shown = view->pixmap();
    ASSERT_FALSE(shown.isNull());
    const QSizeF size = shown.deviceIndependentSize();
    EXPECT_LE(size.width(), view->contentsRect().width());
    EXPECT_LE(size.height(), view->contentsRect().height());
    const QImage image = shown.toImage();
    const int y = image.height() / 2;
    EXPECT_LT(qGray(image.pixel(2, y)), 80);
    EXPECT_GT(qGray(image.pixel(image.width() - 3, y)), 170);
    EXPECT_NEAR(double(image.width()) / image.height(), 4.0, 0.3);
}

TEST_F(MainWindowTest, TheTitleNamesThePictureOpen) {
    EXPECT_EQ(window.windowTitle(), "Quillomat Pro 4");
    openPicture(30, 20);
    EXPECT_EQ(window.windowTitle(), "source-30x20.png - Quillomat Pro 4");
}

// Turning the wheel to scroll the settings column moved every slider that passed under the
// pointer.
TEST_F(MainWindowTest, TheWheelScrollsTheSettingsColumnAndMovesOnlyAFocusedSlider) {
    window.resize(1018, 710);
    window.show();
    ASSERT_TRUE(window.selectTab("crazy"));
    auto* slider =
        qobject_cast<QSlider*>(window.controls().widget(ControlOf(&Panel::FontSizeBar4)));
    ASSERT_NE(slider, nullptr);
    auto* page = qobject_cast<QScrollArea*>(window.pages().crazy);
    ASSERT_NE(page, nullptr);
    QScrollBar* column = page->verticalScrollBar();
    ASSERT_GT(column->maximum(), 0) << "the tab must scroll at this size";
    const auto wheel = [&] {
        const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
        QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &event);
    };
    const int value = slider->value();
    const int scrolled = column->value();
    wheel();
    EXPECT_EQ(slider->value(), value);
    EXPECT_GT(column->value(), scrolled);
    slider->setFocus();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(slider->hasFocus());
    wheel();
    EXPECT_NE(slider->value(), value);
}

// On a fresh profile the pictures folder may not exist: the dialog then opened in its parent with
// the missing folder's name typed as the file name.
TEST(FileDialogFolder, TheLastFolderUsedElseTheOneAskedForElseHomeAndOnlyOneThatExists) {
    QTemporaryDir dir;
    const QString used = dir.path();
    const QString missing = dir.filePath(QStringLiteral("Pictures"));
    struct Case {
        QString last, requested, expected;
    };
    for (const Case& c :
         {Case{used, missing, used}, Case{QString(), used, used}, Case{missing, used, used},
          Case{QString(), missing, QDir::homePath()}, Case{QString(), QString(), QDir::homePath()}})
        EXPECT_EQ(ui::DialogStartFolder(c.last, c.requested), c.expected)
            << c.last.toStdString() << " | " << c.requested.toStdString();
}

} // namespace
} // namespace quill::test
