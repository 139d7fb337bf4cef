/*
 * Opens pictures and texts through the Document, refusing while it is busy and reporting any
 * non-empty error. After a success, and only when a profile is set, the path goes on its recent
 * list and opened_ runs. The choose methods show the open dialog, run activated_ whether or not a
 * file was chosen, and only then open the chosen path. Status messages appear only when a status
 * bar is set.
 */
#include "ui/commands/OpenCommands.h"

#include <QFileInfo>

#include "ui/Report.h"
#include "ui/StatusBar.h"
#include "ui/WindowMessages.h"
#include "ui/dialogs/TextViewer.h"

namespace quill::ui {

OpenCommands::OpenCommands(Document& doc, Dialogs& dialogs, QWidget* parent,
                           std::function<void()> activated)
    : doc_(doc), dialogs_(dialogs), parent_(parent), activated_(std::move(activated)) {}

void OpenCommands::report(const QString& message) {
    // An empty message means success, so report can take the result of any step and shows failures
    // only.
    if (!message.isEmpty())
        ReportError(dialogs_, parent_, message);
}

bool OpenCommands::openPicture(const QString& path) {
    if (doc_.busy())
        return false;
    const Workspace& ws = doc_.ws();
    const QString name = QFileInfo(path).fileName();
    if (status_)
        status_->showActivity(ws.LangText(kStatusReading).arg(name));
    if (QString error = doc_.openPicture(path); !error.isEmpty()) {
        // Back to idle, so that "reading" does not stay up after a failure.
        if (status_)
            status_->showIdle();
        report(error);
        return false;
    }
    if (status_) {
        // The size is read after opening, so it is the new source's: "photo.png" at 800 x 600
        // pixels.
        const QSize size = ws.SourceSize();
        status_->showNote(
            ws.LangText(kStatusOpened).arg(name).arg(size.width()).arg(size.height()));
    }
    if (profile_) {
        report(profile_->addRecentPicture(path));
        // opened_ runs even when adding to the recent list reported an error, because the file
        // itself did open.
        if (opened_)
            opened_();
    }
    return true;
}

bool OpenCommands::readText(const QString& path) {
    if (doc_.busy())
        return false;
    if (QString error = doc_.readText(path); !error.isEmpty()) {
        report(error);
        return false;
    }
    if (profile_) {
        report(profile_->addRecentText(path));
        if (opened_)
            opened_();
    }
    return true;
}

void OpenCommands::chooseNewPicture() {
    const FileAnswer answer = dialogs_.openFile(
        parent_, {QStringLiteral("Open picture"),
                  doc_.ws().PicturesDir,
                  QString(),
                  {QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.webp "
                                  "*.ico)"),
                   QStringLiteral("All files (*)")},
                  0,
                  QString()});
    // Activation runs before the open, so the window is active again when an error box shows.
    activated_();
    if (!answer.cancelled())
        openPicture(answer.path);
}

void OpenCommands::chooseNewText() {
    const FileAnswer answer = dialogs_.openFile(
        parent_, {QStringLiteral("Open file"),
                  doc_.ws().DocumentsDir,
                  QString(),
                  {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")},
                  0,
                  QString()});
    activated_();
    if (!answer.cancelled())
        readText(answer.path);
}

void OpenCommands::showTextViewer() {
    if (doc_.busy())
        return;
    // Each call shows a new viewer.
    auto* viewer = new TextViewer(doc_, dialogs_, parent_);
    viewer->show();
}

} // namespace quill::ui
