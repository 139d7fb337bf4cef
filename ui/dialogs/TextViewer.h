#pragma once
// The text viewer: the source text in an editor, with Update (the edit becomes the source text),
// Save (the edit is saved to its file) and Close. Each viewer acts on its own editor only, so
// several may be open at once. Modeless, on top of the main window; it deletes itself on close.
#include <QDialog>

#include "ui/Dialogs.h"
#include "ui/Document.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quill::ui {

class TextViewer : public QDialog {
    Q_OBJECT

  public:
    // Shows the document's TextLines with their counts. Not while a run goes: a text mosaic run
    // reloads TextLines on the run thread.
    TextViewer(Document& doc, Dialogs& dialogs, QWidget* parent);

    QPlainTextEdit* editor() const { return editor_; }

    // "Update": the edit becomes the source text, kept until another text file is opened.
    void updateEditedText();
    // Save: the edit is written over the text file when the user agrees. The QuickText has no
    // file of its own: it is saved under a name the user chooses. A failed save leaves the
    // source text as it was and the viewer open with the edit.
    void saveEditedText();

  private:
    void saveUnderNewName(const QString& text);
    void showBusy(bool busy);

    Document& doc_;
    Dialogs& dialogs_;
    QPlainTextEdit* editor_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* counts_ = nullptr;
};

// "%s: %d" twice: the line count (text 244) and the character count (text 243).
QString TextCountsLabel(const Workspace& ws);

} // namespace quill::ui
