/*
 * Shows the source text in an editable viewer, with a label for its counts. The constructor fills
 * the editor from the workspace's TextLines and ties the Update and Save buttons to the document's
 * busy state. Each action checks busy again, hands the editor's text to the Document and, on
 * success, closes the viewer, which deletes it. Save either writes over the text file, after a
 * question the Document asks through Dialogs, or saves under a name the user picks.
 */
#include "ui/dialogs/TextViewer.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quill::ui {

QString TextCountsLabel(const Workspace& ws) {
    return QStringLiteral("%1: %2\n%3: %4")
        .arg(ws.LangText(244))
        .arg(ws.TextLastIndex)
        .arg(ws.LangText(243))
        .arg(ws.TextCharCount);
}

TextViewer::TextViewer(Document& doc, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), doc_(doc),
      dialogs_(dialogs) {
    const Workspace& ws = doc.ws();
    setObjectName(QStringLiteral("TextViewer"));
    // Closing deletes the viewer, so each action calls close() as its last step.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(ws.LangText(193));

    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("TextViewerEditor"));
    editor_->setPlainText(ws.TextLines.join(u'\n'));
    counts_ = new QLabel(TextCountsLabel(ws), this);
    counts_->setObjectName(QStringLiteral("TextViewerCountsLbl"));
    update_ = new QPushButton(QStringLiteral("Update"), this);
    update_->setObjectName(QStringLiteral("TextViewerUpdateBtn"));
    save_ = new QPushButton(ws.LangText(279), this);
    save_->setObjectName(QStringLiteral("TextViewerSaveBtn"));
    close_ = new QPushButton(ws.LangText(270), this);
    close_->setObjectName(QStringLiteral("TextViewerCloseBtn"));
    for (QPushButton* b : {update_, save_, close_}) {
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(update_, &QPushButton::clicked, this, &TextViewer::updateEditedText);
    connect(save_, &QPushButton::clicked, this, &TextViewer::saveEditedText);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(&doc, &Document::busyChanged, this, &TextViewer::showBusy);
    // Called once so the buttons are already disabled if a run is going when the viewer opens.
    showBusy(doc.busy());

    auto* grid = new QGridLayout(this);
    grid->addWidget(editor_, 0, 0, 1, 4);
    grid->addWidget(counts_, 1, 0);
    grid->addWidget(update_, 1, 1);
    grid->addWidget(save_, 1, 2);
    grid->addWidget(close_, 1, 3);
    grid->setColumnStretch(0, 1);
    // Tab moves from the editor to Save, then to Update, then to Close, which differs from the
    // buttons' left-to-right order.
    setTabOrder(editor_, save_);
    setTabOrder(save_, update_);
    setTabOrder(update_, close_);
    resize(400, 600);
}

void TextViewer::showBusy(bool busy) {
    // The run thread owns TextLines while a run goes.
    update_->setEnabled(!busy);
    save_->setEnabled(!busy);
}

void TextViewer::updateEditedText() {
    // The busy check repeats the buttons' state, because this method is public and may be called
    // directly.
    if (doc_.busy())
        return;
    doc_.updateEditedText(editor_->toPlainText());
    close();
}

void TextViewer::saveEditedText() {
    if (doc_.busy())
        return;
    const Workspace& ws = doc_.ws();
    const QString text = editor_->toPlainText();
    // Only the text read from the text file is saved over it: the QuickText, the program's sample
    // or a text read from elsewhere gets a name of its own.
    if (ws.panel.QuickBox || ws.TextFileName.isEmpty() || ws.TextSource != ws.TextFileName) {
        saveUnderNewName(text);
        return;
    }
    // The callback lets the Document ask the user. An empty string means the save succeeded; on an
    // error the viewer stays open with the edit.
    const QString error = doc_.saveEditedText(text, [this](const QString& question) {
        return dialogs_.question(this, windowTitle(), question);
    });
    if (!error.isEmpty()) {
        dialogs_.message(this, windowTitle(), error, MessageKind::Error);
        return;
    }
    close();
}

void TextViewer::saveUnderNewName(const QString& text) {
    FileRequest request;
    request.title = QStringLiteral("Save file");
    request.folder = doc_.ws().DocumentsDir;
    request.filters =
        QStringList{QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")};
    request.defaultSuffix = QStringLiteral("txt");
    const FileAnswer answer = dialogs_.saveFile(this, request);
    // A cancelled choice writes nothing and leaves the viewer open.
    if (answer.cancelled())
        return;
    if (const QString error = doc_.saveTextAs(answer.path, text); !error.isEmpty()) {
        dialogs_.message(this, windowTitle(), error, MessageKind::Error);
        return;
    }
    close();
}

} // namespace quill::ui
