#pragma once
// Files dropped on the window open as the menu commands open them, through the same code: a
// picture as File > New picture, a text as Text > New text, a movie on the Video tab as Open
// source movie. Of several files the first of these opens; when none is one, the first file
// opens as a picture, whose message names it. While a run holds the window the drop is refused.
// The files open once the drop has been answered, so that a message box does not hold up the
// program the files came from.
#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace quill::ui {

class Dialogs;
class Document;
class OpenCommands;
class VideoCommands;

class FileDrop : public QObject {
    Q_OBJECT

  public:
    // Takes the drops on `window`.
    FileDrop(Document& doc, Dialogs& dialogs, OpenCommands& opens, VideoCommands& video,
             QWidget& window);

    // Opens the first usable file of `paths` (local paths) as a drop does, at once; false when
    // nothing opened (the reason has been told) or a run holds the window.
    bool open(const QStringList& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The local files a drag carries, none while a run holds the window.
    QStringList filesOf(const QMimeData* data) const;

    Document& doc_;
    Dialogs& dialogs_;
    QWidget& window_;
    OpenCommands& opens_;
    VideoCommands& video_;
};

} // namespace quill::ui
