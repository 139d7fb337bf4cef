#include "ui/commands/ResultFiles.h"

#include <QDesktopServices>
#include <QUrl>
#include <exception>

#include "workspace/Messages.h"

namespace quill::ui {

namespace {
void Open(const QStringList& paths) {
    for (const QString& path : paths)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
    Open(written);
    if (!error.isEmpty())
        dialogs.message(parent, QStringLiteral("Save file"), error, MessageKind::Error);
}
} // namespace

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
