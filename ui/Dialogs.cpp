/*
 * Implements the dialog interface with the toolkit's modal dialogs: each call blocks until the
 * user answers, and a cancel becomes an empty path, false or an empty optional. Opening and saving
 * share runFileDialog, which starts in the folder DialogStartFolder picks and stores the folder of
 * each accepted file in lastFolder_, so the next file dialog of the same QtDialogs opens there.
 * Every message passes through SentenceCase before its box shows it.
 */
#include "ui/Dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace quill::ui {

// The last folder is tried before the requested one; e.g. an empty last folder and an existing
// requested one give the requested one, and neither existing gives the home folder.
QString DialogStartFolder(const QString& lastFolder, const QString& requested) {
    for (const QString& folder : {lastFolder, requested})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

FileAnswer QtDialogs::runFileDialog(QWidget* parent, const FileRequest& request, bool save) {
    QFileDialog dialog(parent, request.title, DialogStartFolder(lastFolder_, request.folder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    // An index outside the list selects no filter here and leaves the choice to the dialog.
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.filterIndex));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancel, or an accept with no file, returns a default FileAnswer whose empty path means
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Only an accepted file moves the remembered folder; a cancel keeps it.
    lastFolder_ = QFileInfo(path).absolutePath();
    // indexOf gives -1 for a filter not in the request's list, which is clamped to 0; e.g. with
    // two filters and the second left selected, the answer carries 1.
    return {path,
            int(std::max<qsizetype>(0, request.filters.indexOf(dialog.selectedNameFilter())))};
}

FileAnswer QtDialogs::openFile(QWidget* parent, const FileRequest& request) {
    return runFileDialog(parent, request, false);
}

FileAnswer QtDialogs::saveFile(QWidget* parent, const FileRequest& request) {
    return runFileDialog(parent, request, true);
}

bool QtDialogs::question(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> QtDialogs::textInput(QWidget* parent, const QString& title,
                                            const QString& prompt, const QString& value) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QColor> QtDialogs::colour(QWidget* parent, const QColor& initial,
                                        const QString& title) {
    const QColor c = QColorDialog::getColor(initial, parent, title);
    // The colour dialog reports a cancel as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtDialogs::font(QWidget* parent, const QFont& initial, const QString& title) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, title);
    if (!ok)
        return std::nullopt;
    return f;
}

QString SentenceCase(const QString& message) {
    QStringList lines = message.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.isEmpty() || !line[0].isLower())
            continue;
        // The first word runs up to the first space, or is the whole line without one; e.g. "file
        // saved" becomes "File saved", while "dir/x missing" stays as it is.
        const QString first = line.section(QLatin1Char(' '), 0, 0);
        if (first.contains(QLatin1Char('.')) || first.contains(QLatin1Char('/')) ||
            first.contains(QLatin1Char('\\')) || first.endsWith(QLatin1Char(':')))
            continue;
        line[0] = line[0].toUpper();
    }
    return lines.join(QLatin1Char('\n'));
}

void QtDialogs::message(QWidget* parent, const QString& title, const QString& message,
                        MessageKind kind) {
    const QString text = SentenceCase(message);
    switch (kind) {
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

} // namespace quill::ui
