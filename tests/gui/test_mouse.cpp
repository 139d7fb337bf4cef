// The mouse as a desktop user expects it: over the views the wheel scrolls and Ctrl+wheel zooms
// about the pointer in the zoom panel's steps; a file dropped on the window opens as the menu
// commands open it; the thumbnail shows a chessboard behind transparency.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

#include "tests/MovieFixtures.h"
#include "tests/gui/MainWindowFixture.h"
#include "ui/views/DrawingView.h"
#include "ui/views/ResultViewer.h"
#include "ui/views/ViewArea.h"

namespace quill::test {
namespace {

class MouseTest : public MainWindowTest {
  protected:
    void showWindow() {
        window.resize(1018, 710);
        window.show();
        QApplication::processEvents();
    }
    void wheel(QWidget* view, QPointF at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    // Where the picture point `point` is in the view.
    static QPointF viewPointOf(const ui::ResultViewer* view, QPointF point) {
        return point * double(view->scale()) - QPointF(view->scrollPosition());
    }
    static QPointF pictureAt(const ui::ResultViewer* view, QPointF at) {
        return (at + QPointF(view->scrollPosition())) / double(view->scale());
    }
    QString writePicture(const QString& name, int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = tmp.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = tmp.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Drags the files over the window and drops them, as a file manager does; false when the
    // window refused them. The files open once the event loop has run.
    bool drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at(window.width() / 3, window.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        QApplication::processEvents();
        EXPECT_EQ(enter.isAccepted(), dropped.isAccepted());
        return dropped.isAccepted();
    }
    QString title() const { return window.windowTitle(); }
};

// Ctrl+wheel over the viewer and over a drawing view: one zoom step per 120 of delta, however
// the wheel cuts it up, with the picture point under the pointer kept there, and the slider,
// the label and the view agreeing.
TEST_F(MouseTest, CtrlWheelZoomsAboutThePointerOneStepPerNotch) {
    showWindow();
    openPicture(3000, 2000, QColor(40, 90, 140));
    QImage result(3000, 2000, QImage::Format_RGB32);
    result.fill(Qt::darkCyan);
    auto* slider = find<QSlider>("ZoomBar");
    auto* label = find<QLabel>("ZoomLbl");
    auto* oneX = find<QPushButton>("ZoomBtn1");
    const struct {
        const char* tab;
        ui::ResultViewer* view;
    } views[] = {{"mosaic", window.views().viewer()}, {"crazy", window.views().crazyView()}};
    // Each row follows the one before: a trackpad's small deltas add up, a turn back starts
    // afresh.
    const struct {
        QList<int> deltas;
        int zoom;
    } turns[] = {{{120}, 105},          {{-120}, 100},  {{30, 30, 30}, 100}, {{30}, 105},
                 {{-240}, 95},          {{40, 40}, 95}, {{-40, -40}, 95},    {{-40}, 90},
                 {{8, 8, 8, 8, 8}, 90}, {{80}, 95},     {{240}, 105}};
    for (const auto& [tab, view] : views) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(window.selectTab(tab));
        QApplication::processEvents();
        ASSERT_TRUE(view->isVisible());
        if (view == window.views().viewer())
            window.views().showPreview(result);
        oneX->click();
        ASSERT_EQ(slider->value(), 100);
        const QPointF at(view->width() * 0.3, view->height() * 0.6);
        for (const auto& turn : turns) {
            const QPointF before = pictureAt(view, at);
            for (int delta : turn.deltas)
                wheel(view, at, delta, Qt::ControlModifier);
            EXPECT_EQ(slider->value(), turn.zoom) << turn.deltas.first();
            EXPECT_EQ(label->text(), QStringLiteral("%1%").arg(turn.zoom));
            EXPECT_FLOAT_EQ(view->scale(), turn.zoom / 100.0f);
            const QPointF moved = viewPointOf(view, before) - at;
            EXPECT_LE(std::abs(moved.x()), 1.0) << turn.zoom;
            EXPECT_LE(std::abs(moved.y()), 1.0) << turn.zoom;
        }
    }
    // A fitted zoom between two steps goes to the next step.
    ASSERT_TRUE(window.selectTab("mosaic"));
    doc.setControl(&Panel::ZoomBar, 23);
    wheel(window.views().viewer(), QPointF(50, 50), 120, Qt::ControlModifier);
    EXPECT_EQ(slider->value(), 25);
    EXPECT_EQ(label->text(), "25%");
}

TEST_F(MouseTest, ThePlainWheelScrollsAndDoesNotZoom) {
    showWindow();
    QImage result(3000, 2000, QImage::Format_RGB32);
    result.fill(Qt::darkCyan);
    window.views().showPreview(result);
    find<QPushButton>("ZoomBtn1")->click();
    ui::ResultViewer* view = window.views().viewer();
    const QPointF at(40, 40);
    const QPoint start = view->scrollPosition();
    wheel(view, at, -120, Qt::NoModifier);
    EXPECT_EQ(view->scrollPosition(), start + QPoint(0, 60));
    wheel(view, at, -120, Qt::ShiftModifier);
    EXPECT_EQ(view->scrollPosition(), start + QPoint(60, 60));
    EXPECT_EQ(find<QSlider>("ZoomBar")->value(), 100);
    EXPECT_FLOAT_EQ(view->scale(), 1.0f);
}

TEST_F(MouseTest, ADroppedPictureOrTextOpensAsTheMenuCommandsOpenIt) {
    showWindow();
    ASSERT_TRUE(window.selectTab("crazy"));
    const QString picture = writePicture("dropped.png", 64, 48, QColor(200, 40, 40));
    ASSERT_TRUE(drop({picture}));
    EXPECT_EQ(ws().SourceFileName, picture);
    EXPECT_EQ(title(), "dropped.png - Quillomat Pro 4");
    EXPECT_EQ(window.views().crazyView()->image().size(), QSize(64, 48));
    // A text by its type, whatever its extension.
    for (const QString& name : {QStringLiteral("words.txt"), QStringLiteral("notes.md")}) {
        const QString text = writeFile(name, "first line\nZeta " + name.toUtf8() + "\n");
        ASSERT_TRUE(drop({text}));
        EXPECT_EQ(ws().TextFileName, text);
        EXPECT_TRUE(ws().TextLines.contains("Zeta " + name))
            << ws().TextLines.join('|').toStdString();
    }
    // Of several files the first the window opens: a folder and an unknown file are passed over.
    const QString other = writePicture("other.png", 30, 20, Qt::blue);
    ASSERT_TRUE(drop({tmp.path(), writeFile("data.bin", QByteArray(64, '\x01')), other, picture}));
    EXPECT_EQ(ws().SourceFileName, other);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

TEST_F(MouseTest, ADroppedMovieOpensAsTheSourceMovieOnTheVideoTab) {
    showWindow();
    const QString movie = tmp.filePath(QStringLiteral("clip.avi"));
    ASSERT_EQ(MakeMovie(movie, 6, 64, 48, 24), "");
    ASSERT_TRUE(window.selectTab("video"));
    ASSERT_TRUE(drop({movie}));
    EXPECT_EQ(ws().video.SourceMovieName, movie);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

TEST_F(MouseTest, ADroppedBadFileIsNamedAndThePictureStays) {
    showWindow();
    openPicture(40, 30);
    const QString shown = ws().SourceFileName;
    const QString shownTitle = title();
    for (const QString& name : {QStringLiteral("broken.png"), QStringLiteral("mystery.bin")}) {
        SCOPED_TRACE(name.toStdString());
        dialogs.messages.clear();
        ASSERT_TRUE(drop({writeFile(name, QByteArray("\x89PNG not really a picture\x01\x02"))}));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.first().contains(name))
            << dialogs.messages.first().toStdString();
        EXPECT_EQ(ws().SourceFileName, shown);
        EXPECT_EQ(ws().SourceSize(), QSize(40, 30));
        EXPECT_EQ(title(), shownTitle);
    }
}

TEST_F(MouseTest, ADropWhileARunHoldsTheWindowIsRefused) {
    showWindow();
    openPicture(40, 30);
    const QString shown = ws().SourceFileName;
    startHeldRun();
    EXPECT_FALSE(drop({writePicture("late.png", 20, 20, Qt::green)}));
    EXPECT_EQ(ws().SourceFileName, shown);
    endHeldRun();
    EXPECT_EQ(ws().SourceFileName, shown);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

// The colours the thumbnail shows over its left quarter.
QSet<QRgb> LeftQuarterColours(const QLabel* thumb) {
    const QImage image = thumb->pixmap().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 4; ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

// Transparent pictures showed on white; they show a chessboard of two greys, and only where
// the picture is transparent.
TEST_F(MouseTest, TheThumbnailShowsAChessboardBehindTransparencyOnly) {
    auto* thumb = find<QLabel>("ImgEnVw");
    QImage half(200, 100, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    QPainter(&half).fillRect(100, 0, 100, 100, QColor(200, 30, 30));
    const QString path = tmp.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(half.save(path));
    ASSERT_TRUE(window.openPicture(path));
    const QSet<QRgb> behind = LeftQuarterColours(thumb);
    EXPECT_EQ(behind.size(), 2);
    for (QRgb c : behind)
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << std::hex << c;
    const QImage shown = thumb->pixmap().toImage();
    const QRgb right = shown.pixel(shown.width() * 7 / 8, shown.height() / 2);
    EXPECT_EQ(qRed(right), 200);
    EXPECT_EQ(qGreen(right), 30);
    // A colour correction makes a run sample transparent areas as opaque: its preview shows them
    // so, until the correction is taken back.
    doc.setControl(&Panel::BrightnessBar, 40);
    EXPECT_EQ(LeftQuarterColours(thumb).size(), 1);
    doc.setControl(&Panel::BrightnessBar, 0);
    EXPECT_EQ(LeftQuarterColours(thumb), behind);

    openPicture(200, 100, QColor(30, 60, 200));
    EXPECT_EQ(LeftQuarterColours(thumb), QSet<QRgb>{qRgb(30, 60, 200)});
}

} // namespace
} // namespace quill::test
