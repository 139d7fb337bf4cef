#pragma once
// File > Print: the picture of the active mode, laid out in the print options window, printed
// through the toolkit's print dialog and printer over one or more sheets. The same printing
// writes a PDF file for checks and for users without a printer.
#include <QImage>
#include <QString>
#include <functional>

#include "output/PrintLayout.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace quill::ui {

class PrintOptionsWindow;

// The keys of the printing messages.
enum PrintMessageKey : int {
    kMsgNothingToPrint = 390,  // nothing to print in this mode yet
    kMsgPrintNotStarted = 391, // %1 printer or file
    kMsgPrintPageFailed = 392, // %1 printer or file, %2 sheet, %3 sheets
};

// The picture that File > Print prints in the active mode: the viewer's result in the picture
// modes, the crazy or draw view's picture, nothing in the video mode (null when there is none).
QImage PictureOfMode(const Workspace& ws);

// Prints `picture` over as many sheets as `choice` says, one tile per sheet, on a printer or a
// PDF writer. Returns "" or a message naming `target` when the job or a sheet could not start.
QString PrintPicture(QPagedPaintDevice& device, const QImage& picture, const PrintChoice& choice,
                     const QString& target, const Workspace& ws);

// A PDF of `picture` on sheets of 8 x 11 inches at 600 dots per inch, without margins (a sheet
// that A4 and Letter paper both hold), written atomically. "" or a message naming the file.
QString PrintToPdf(const QString& path, const QImage& picture, const PrintChoice& choice,
                   const Workspace& ws);

class PrintCommand {
  public:
    // How a printer is chosen: the toolkit's print dialog; false when the user cancels. Tests
    // answer it themselves.
    using ChoosePrinter = std::function<bool(QPrinter& printer, QWidget* parent)>;

    PrintCommand(Document& doc, Dialogs& dialogs, QWidget* parent);
    ~PrintCommand();

    // File > Print: the options window for the active mode's picture, then the print dialog.
    void PrintBitmap();
    PrintOptionsWindow& window() { return *window_; }
    void setChoosePrinter(ChoosePrinter choose) { choose_ = std::move(choose); }

  private:
    Document& doc_;
    Dialogs& dialogs_;
    QWidget* parent_;
    PrintOptionsWindow* window_;
    ChoosePrinter choose_;
};

} // namespace quill::ui
