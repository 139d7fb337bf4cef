#include "ui/commands/ResultFiles.h"

#include <QDesktopServices>
#include <QUrl>
#include <exception>

#include "ui/Report.h"
#include "ui/WindowMessages.h"
#include "workspace/Messages.h"

namespace quill::ui {

namespace {
FileOpener& Opener() {
    static FileOpener open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return open;
}

// Hands each file to the desktop's program for its type; a desktop without one is told, naming
// the file, which is written all the same.
void Open(const Workspace& ws, Dialogs& dialogs, QWidget* parent, const QStringList& paths) {
    for (const QString& path : paths)
        if (!Opener()(QUrl::fromLocalFile(path)))
            ReportRefusal(dialogs, parent, ws.LangText(kMsgNoOpenerFor).arg(path));
}

// Writes through `write`, opens what it wrote and reports what failed; nothing is thrown on.
template <typename Write>
void WriteAndOpen(Document& doc, Dialogs& dialogs, QWidget* parent, const QString& what,
                  Write write) {
    const Workspace& ws = doc.ws();
    QStringList written;
    QString error;
    try {
        error = write(written);
    } catch (const std::exception& e) {
        error = ws.LangText(kMsgCannotWrite).arg(what, QString::fromLocal8Bit(e.what()));
    }
    // A text file written before the HTML page failed is this run's all the same.
    Open(ws, dialogs, parent, written);
    if (!error.isEmpty())
        dialogs.message(parent, QStringLiteral("Save file"), error, MessageKind::Error);
}
} // namespace

void SetResultFileOpener(FileOpener open) {
    Opener() =
        open ? std::move(open) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void ShowWindowsFile_1(Document& doc, Dialogs& dialogs, QWidget* parent,
                       const RunOutcome& outcome) {
    if (!outcome.ok() || doc.busy())
        return;
    WriteAndOpen(doc, dialogs, parent, doc.ws().PicturesDir,
                 [&doc](QStringList& written) { return SaveASCIIResultFiles(doc.ws(), &written); });
}

void ShowWindowsFile_2(Document& doc, Dialogs& dialogs, QWidget* parent, const RunOutcome& outcome,
                       TextArtSender sender) {
    if (!outcome.ok() || doc.busy() || sender == TextArtSender::None)
        return;
    const QString name = sender == TextArtSender::NotePadBtn ? kTextPadResultName : kHTMLResultName;
    WriteAndOpen(doc, dialogs, parent, doc.ws().PicturesDir + "/" + name,
                 [&doc, sender](QStringList& written) {
                     QString path;
                     const QString error = SaveTextArtResultFile(doc.ws(), sender, &path);
                     if (error.isEmpty() && !path.isEmpty())
                         written << path;
                     return error;
                 });
}

} // namespace quill::ui
