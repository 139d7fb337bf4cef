/*
 * Prints the active mode's picture. PictureOfMode picks what is printed, and PrintPicture lays it
 * out in tiles and draws one per sheet on any paged device. PrintToPdf sets up a PDF writer on an
 * atomic file and uses the same printing. PrintBitmap chains the options window, the print dialog
 * and PrintPicture. Failures come back as messages naming the printer or file, and an empty string
 * means success.
 */
#include "ui/commands/PrintCommand.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "output/PictureExport.h"
#include "raster/SaveFile.h"
#include "ui/Report.h"
#include "ui/dialogs/PrintOptionsWindow.h"
#include "workspace/Messages.h"
#include "workspace/Workspace.h"

namespace quill::ui {

namespace {
const QString kDocumentName = QStringLiteral("Quillomat Pro 4 Print");
} // namespace

QImage PictureOfMode(const Workspace& ws) {
    // What File > Save picture saves; the crazy and draw views' pictures need no mosaic to have
    // been made first.
    return ws.ArtMode == kVideoMode ? QImage() : ModePicture(ws);
}

QString PrintPicture(QPagedPaintDevice& device, const QImage& picture, const PrintChoice& choice,
                     const QString& target, const Workspace& ws) {
    // The layout uses the device's size in its own pixels, so a printer and a PDF at 600 dpi are
    // laid out alike.
    const PageLayout layout = LayOutPage(picture.size(), {device.width(), device.height()}, choice);
    const QImage page = PagePicture(picture, layout);
    QPainter painter;
    // A device that will not start yields the not-started message naming the target.
    if (!painter.begin(&device))
        return ws.LangText(kMsgPrintNotStarted).arg(target);
    const int sheets = int(layout.tiles.size());
    for (int sheet = 0; sheet < sheets; ++sheet) {
        // The first sheet is the page begin opened; each later one needs newPage. With 4 tiles a
        // failure at the third reports 3 of 4 after ending the painter.
        if (sheet > 0 && !device.newPage()) {
            painter.end();
            return ws.LangText(kMsgPrintPageFailed).arg(target).arg(sheet + 1).arg(sheets);
        }
        // The driver enlarges each tile to the sheet: the page picture stays at the picture's
        // resolution, so memory follows the picture, not the printer.
        painter.drawImage(QRect(QPoint(0, 0), layout.printedTile()),
                          SheetTile(page, layout, sheet));
    }
    // A failure to finish the job is reported with the same message as a failure to start.
    if (!painter.end())
        return ws.LangText(kMsgPrintNotStarted).arg(target);
    return {};
}

QString PrintToPdf(const QString& path, const QImage& picture, const PrintChoice& choice,
                   const Workspace& ws) {
    AtomicFile file(path);
    if (!file.open())
        return ws.LangText(kMsgCannotWrite).arg(path, file.errorString());
    {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(kDocumentName);
        pdf.setCreator(QStringLiteral("Quillomat Pro 4"));
        // 600 dpi on 8 x 11 inches without margins gives a portrait page of 4800 x 6600 device
        // pixels.
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QSizeF(8, 11), QPageSize::Inch, QStringLiteral("8 x 11 in"),
                                  QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // On a printing error the function returns before commit, so the file is never committed.
        if (QString error = PrintPicture(pdf, picture, choice, path, ws); !error.isEmpty())
            return error;
    }
    if (!file.commit())
        return ws.LangText(kMsgCannotWrite).arg(path, file.errorString());
    return {};
}

PrintCommand::PrintCommand(Document& doc, Dialogs& dialogs, QWidget* parent)
    : doc_(doc), dialogs_(dialogs), parent_(parent), window_(new PrintOptionsWindow(parent)),
      choose_([](QPrinter& printer, QWidget* owner) {
          QPrintDialog dialog(&printer, owner);
          return dialog.exec() == QDialog::Accepted;
      }) {}

PrintCommand::~PrintCommand() = default;

void PrintCommand::PrintBitmap() {
    const Workspace& ws = doc_.ws();
    // File > Print does nothing in the video mode, without a message.
    if (ws.ArtMode == kVideoMode)
        return;
    const QImage shown = PictureOfMode(ws);
    // An empty picture is refused with a message before the options window opens.
    if (shown.isNull() || shown.width() == 0 || shown.height() == 0) {
        ReportRefusal(dialogs_, parent_, ws.LangText(kMsgNothingToPrint));
        return;
    }
    // The options window lays out the picture shown now; cancelling it prints nothing.
    window_->prepare(shown, ws);
    if (window_->exec() != QDialog::Accepted)
        return;
    const PrintChoice choice = window_->choice();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kDocumentName);
    // The orientation chosen in the options window is preset on the printer before its dialog
    // opens.
    printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!choose_(printer, parent_))
        return;
    // The picture printed is the one shown when OK was pressed.
    const QImage picture = PictureOfMode(doc_.ws());
    // The work may have changed while the dialogs were open, so the picture is checked again.
    if (picture.isNull())
        return ReportRefusal(dialogs_, parent_, ws.LangText(kMsgNothingToPrint));
    // Printing to a file names the file in messages; otherwise the printer's name is used.
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    if (QString error = PrintPicture(printer, picture, choice, target, ws); !error.isEmpty())
        ReportError(dialogs_, parent_, error);
}

} // namespace quill::ui
