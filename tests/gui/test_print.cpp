// File > Print in the window: the options window's count follows the control, its scale text
// stops at 100%, a crazy result prints without a mosaic made first, and a print job that cannot
// start is reported.
#include <QLabel>
#include <QPrinter>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "tests/gui/MainWindowFixture.h"
#include "ui/Actions.h"
#include "ui/commands/PrintCommand.h"
#include "ui/dialogs/PrintOptionsWindow.h"

namespace quill::test {
namespace {

class PrintTest : public MainWindowTest {
  protected:
    // File > Print with the options window answered by `answer` and the printer set up by
    // `printer` instead of the print dialog.
    void print(std::function<void(ui::PrintOptionsWindow&)> answer,
               std::function<bool(QPrinter&)> printer) {
        ui::PrintCommand& command = window.printCommand();
        command.setChoosePrinter([printer](QPrinter& p, QWidget*) { return printer(p); });
        QTimer::singleShot(0, [&command, answer] { answer(command.window()); });
        window.actions().print->trigger();
    }
    static std::function<bool(QPrinter&)> toPdf(const QString& path) {
        return [path](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            return true;
        };
    }
};

TEST_F(PrintTest, TheOptionsWindowShowsTheCountItPrints) {
    ui::PrintOptionsWindow options;
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    options.prepare(picture, ws());
    options.divisions()->setValue(3);
    EXPECT_EQ(options.pageCount()->text(), "9");
    EXPECT_EQ(options.choice().pageDivisions, 3);
    // Preparing it again starts at one sheet, and the control and the count say so.
    options.prepare(picture, ws());
    EXPECT_EQ(options.divisions()->value(), 1);
    EXPECT_EQ(options.pageCount()->text(), "1");
    EXPECT_EQ(options.choice().pageDivisions, 1);
    // The scale counts in percent of the fitting size, 10..100, whatever the picture's width.
    options.setChoice({false, true, 100, 1});
    EXPECT_EQ(options.scaleBar()->minimum(), 10);
    EXPECT_EQ(options.scaleBar()->maximum(), 100);
    EXPECT_EQ(options.relativeScale()->text(), "100%");
    if (const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        options.setChoice({false, true, 60, 2});
        options.show();
        options.grab().save(shots + "/print-options.png");
        options.setChoice({false, true, 100, 1});
    }
    options.prepare(QImage(9000, 300, QImage::Format_RGB32), ws());
    options.scaleBar()->setValue(10);
    EXPECT_EQ(options.relativeScale()->text(), "10%");
    EXPECT_EQ(options.choice().scalePercent, 10);
}

TEST_F(PrintTest, ACrazyResultPrintsWithoutAMosaicMadeFirst) {
    openPicture(300, 200);
    ASSERT_TRUE(window.selectTab("crazy"));
    ASSERT_TRUE(runToEnd().ok());
    ASSERT_FALSE(ws().MosaicReady);
    const QString pdf = tmp.filePath("crazy.pdf");
    print([](ui::PrintOptionsWindow& w) { w.accept(); }, toPdf(pdf));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("\n").toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(PrintTest, NothingToPrintAndAFailedStartAreReported) {
    // No result yet: Print is disabled, and called all the same it says so without showing the
    // options window.
    EXPECT_FALSE(window.actions().print->isEnabled());
    window.printCommand().PrintBitmap();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("nothing to print"))
        << dialogs.messages[0].toStdString();

    openPicture(120, 80);
    ASSERT_TRUE(runToEnd().ok());
    dialogs.messages.clear();
    const QString unwritable = tmp.filePath("no/such/folder/out.pdf");
    print([](ui::PrintOptionsWindow& w) { w.accept(); }, toPdf(unwritable));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("could not be started"))
        << dialogs.messages[0].toStdString();
    // Cancel in the options window prints nothing and says nothing.
    dialogs.messages.clear();
    bool asked = false;
    print([](ui::PrintOptionsWindow& w) { w.reject(); },
          [&asked](QPrinter&) {
              asked = true;
              return false;
          });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
} // namespace quill::test
