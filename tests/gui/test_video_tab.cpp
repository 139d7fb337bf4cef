#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include "tests/MovieFixtures.h"
#include "tests/gui/MainWindowFixture.h"
#include "ui/Actions.h"
#include "ui/commands/VideoCommands.h"
#include "ui/tabs/VideoTab.h"
#include "ui/views/MoviePlayerView.h"
#include "ui/views/ViewArea.h"

namespace quill::test {

namespace {

class VideoTabTest : public MainWindowTest {
  protected:
    ui::VideoCommands& video() { return window.video(); }
    ui::MoviePlayerView& source() { return *window.views().sourcePlayer(); }
    ui::MoviePlayerView& result() { return *window.views().resultPlayer(); }
    QString movie(const QString& name, int frames, int fps, int w = 64, int h = 48) {
        const QString path = tmp.filePath(name);
        EXPECT_EQ(MakeMovie(path, frames, w, h, fps), "");
        return path;
    }
    std::string labels() {
        QStringList texts;
        for (QLabel* l : window.pages().video->informationLabels())
            texts << l->text();
        return texts.join('|').toStdString();
    }
    // Converts frames first..last of the open movie from the window and waits for the result.
    RunOutcome convert(int first, int last) {
        doc.setText(&Panel::FirstEdit, QString::number(first));
        doc.setText(&Panel::LastEdit, QString::number(last));
        EXPECT_TRUE(window.selectTab("video"));
        return runToEnd();
    }
};

} // namespace

// The rate follows the source's, within 10..30; the information labels and the source player.
TEST_F(VideoTabTest, OpeningAMovieSetsRateRangeLabelsAndPlayer) {
    const struct { int fps, rate; } cases[] = {{25, 25}, {60, 30}, {8, 10}};
    for (const auto& c : cases) {
        const QString path = movie(QStringLiteral("m%1.avi").arg(c.fps), 30, c.fps);
        ASSERT_TRUE(video().openMovie(path));
        EXPECT_EQ(ws().panel.SpinRate, c.rate) << c.fps;
        EXPECT_EQ(ws().panel.LastEdit, "30");
        EXPECT_EQ(window.pages().video->lastEdit()->text(), "30");
    }
    EXPECT_EQ(
        labels(),
        "Frame rate: 8.00 fps|Movie length:  3.75 sec|Frame count: 30|Frame size: 64x48 pixels");
    EXPECT_EQ(source().frameCount(), 30);
    EXPECT_TRUE(window.findChild<QWidget*>("ToolBar2")->isEnabled());
    EXPECT_FALSE(window.findChild<QWidget*>("ToolBar3")->isEnabled());
    EXPECT_EQ(window.findChild<QLabel*>("FrameNrLbl")->text(), "Frame: 0/30");
    EXPECT_TRUE(window.pages().video->frameAsSourceButton()->isEnabled());

    // A damaged movie: message 268, and the players and labels stay as they were.
    const std::string before = labels();
    const QString broken = tmp.filePath("broken.avi");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(200, '\x7f'));
    f.close();
    EXPECT_FALSE(video().openMovie(broken));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(ws().LangText(268)))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains(broken));
    EXPECT_EQ(labels(), before);
    EXPECT_EQ(source().frameCount(), 30);
    EXPECT_EQ(ws().video.SourceMovieName, tmp.filePath("m8.avi"));
}

// Frames 10 to 20 made from the window: the frame after 20 is the last one written, the result
// player opens the movie, and Save copies it (".AVI" gets ".avi", asked about when that exists).
TEST_F(VideoTabTest, ConvertsARangeShowsTheResultAndSavesIt) {
    ASSERT_TRUE(video().openMovie(movie("clip.avi", 30, 25, 96, 64)));
    EXPECT_FALSE(window.actions().saveMovie->isEnabled());
    QSignalSpy made(&doc, &ui::Document::movieFrameMade);
    const RunOutcome outcome = convert(10, 20);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_GE(made.count(), 1);
    EXPECT_EQ(result().frameCount(), 12);
    EXPECT_EQ(window.findChild<QLabel*>("FrameNrLbl2")->text(), "Frame: 0/12");
    EXPECT_TRUE(window.findChild<QWidget*>("ToolBar3")->isEnabled());
    EXPECT_TRUE(window.actions().saveMovie->isEnabled());

    const QString asked = tmp.filePath("out.AVI");
    const QString saved = asked + ".avi";
    ASSERT_TRUE(QFile(saved).open(QIODevice::WriteOnly)); // a different file is there
    dialogs.files.push_back({asked});
    dialogs.answers.push_back(false); // keep it: nothing is saved
    window.actions().saveMovie->trigger();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].startsWith(saved));
    EXPECT_EQ(QFileInfo(saved).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(ws().video.TempMovieName));

    dialogs.files.push_back({asked});
    dialogs.answers.push_back(true);
    window.actions().saveMovie->trigger();
    MediaReader reader;
    ASSERT_EQ(reader.open(saved), "");
    EXPECT_EQ(reader.frameCount(), 12);
    EXPECT_FALSE(QFileInfo::exists(asked));
    EXPECT_FALSE(QFileInfo::exists(ws().video.TempMovieName)); // deleted after the copy
    EXPECT_EQ(result().player().reader().fileName(), saved);
    EXPECT_FALSE(window.actions().saveMovie->isEnabled());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

// An FX line missing fields takes them from the line above; the first line's frame is 0; Reload
// reads the edited file without a dialog.
TEST_F(VideoTabTest, EffectsListInheritsFieldsAndReloads) {
    const QString fx = tmp.filePath("fx.txt");
    auto write = [&](const QByteArray& text) {
        QFile f(fx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    write("1, 40, 16, 10, 8\n2, 50, 40\n");
    ui::VideoTab& tab = *window.pages().video;
    EXPECT_FALSE(tab.reloadButton()->isEnabled());
    dialogs.files.push_back({fx});
    window.actions().loadFX->trigger();
    auto rows = [&] {
        QStringList out;
        for (int i = 0; i < tab.effectsList()->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << tab.effectsList()->topLevelItem(i)->text(c);
            out << cells.join(',');
        }
        return out.join(' ');
    };
    EXPECT_EQ(rows(), "1,0,16,10,8 2,50,40,10,8");
    EXPECT_TRUE(tab.reloadButton()->isEnabled());
    write("1, 0, 12, 0, 0\n2, 30, 20, 90, 40\n3, 60\n");
    tab.reloadButton()->click();
    EXPECT_EQ(rows(), "1,0,12,0,0 2,30,20,90,40 3,60,20,90,40");
    EXPECT_EQ(dialogs.fileRequests.size(), 1u); // Reload asked for nothing
}

// "Frame as source": the frame shown becomes the source picture, at the movie's frame size.
TEST_F(VideoTabTest, FrameAsSourceTakesTheFrameShown) {
    ASSERT_TRUE(video().openMovie(movie("clip.avi", 12, 25, 80, 60)));
    source().player().seekFrame(7);
    QSignalSpy opened(&doc, &ui::Document::sourceChanged);
    window.pages().video->frameAsSourceButton()->click();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(ws().SourceBmp.width(), 80);
    EXPECT_EQ(ws().SourceBmp.height(), 60);
    EXPECT_EQ(FrameNumberOf(ws().SourceBmp.image()), 7);
    EXPECT_FALSE(ws().Updating);
}

} // namespace quill::test
