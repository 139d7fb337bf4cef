// What a desktop user expects of the window beyond its panels: previews that show the whole
// picture at the screen's resolution, file dialogs that open in a folder that exists.
#include <QDir>
#include <QLabel>
#include <QPainter>

#include "tests/gui/MainWindowFixture.h"
#include "ui/Dialogs.h"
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
