/*
 * A filter on the window answers each drag by whether it carries local files, and accepts a drop
 * before queueing the opening. open skips paths that are not files and opens the first picture or
 * text. It opens a movie only on the Video tab, and otherwise hands the first path to the picture
 * reader for its message. filesOf returns nothing while the document is busy, so drags are refused
 * for the whole run.
 */
#include "ui/commands/FileDrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "ui/Document.h"
#include "ui/Report.h"
#include "ui/commands/FileKind.h"
#include "ui/commands/OpenCommands.h"
#include "ui/commands/VideoCommands.h"

namespace quill::ui {

FileDrop::FileDrop(Document& doc, Dialogs& dialogs, OpenCommands& opens, VideoCommands& video,
                   QWidget& window)
    : QObject(&window), doc_(doc), dialogs_(dialogs), window_(window), opens_(opens),
      video_(video) {
    // Without setAcceptDrops no drag events reach the filter at all.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

QStringList FileDrop::filesOf(const QMimeData* data) const {
    QStringList files;
    if (doc_.busy() || !data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // DragEnter's event type derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (filesOf(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // True keeps the window itself from handling the drag as well.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = filesOf(drop->mimeData());
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The list is captured by value, because the drop event and its mime data are gone by the
        // time the queued call runs.
        QMetaObject::invokeMethod(
            this, [this, files] { Guarded(dialogs_, &window_, [&] { open(files); }); },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool FileDrop::open(const QStringList& paths) {
    if (doc_.busy() || paths.isEmpty())
        return false;
    const bool videoTab = doc_.artMode() == kVideoMode;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        switch (KindOfFile(path)) {
        case FileKind::Picture:
            return opens_.openPicture(path);
        case FileKind::Text:
            return opens_.readText(path);
        case FileKind::Movie:
            // A movie off the Video tab is skipped, so in [a.mp4, b.png] on another tab b.png
            // opens.
            if (videoTab)
                return video_.openMovie(path);
            break;
        case FileKind::Unknown:
            break;
        }
    }
    // Nothing the window opens: the picture reader says what is wrong with the first file.
    return opens_.openPicture(paths.first());
}

} // namespace quill::ui
