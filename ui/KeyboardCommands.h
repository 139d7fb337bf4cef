#pragma once
// The window's keys beyond the menus' letters: the standard shortcuts of the menu entries
// (QKeySequence's where it has one), Ctrl+Return to run the tab shown as its Start button does,
// Escape to cancel a run as the progress window's Cancel does, the zoom keys, and F10 to open
// the first menu. None is a key of the drawing views (Page Up/Down, Ctrl+Z, Shift and
// Shift+Ctrl held while drawing), and none takes Return or Escape from the controls while no
// run goes on: a plain Return stays with the text fields.
#include <QKeySequence>
#include <QObject>
#include <functional>

#include "ui/Document.h"

class QAbstractButton;
class QAction;
class QMainWindow;

namespace quill::ui {

class Actions;
class ZoomPanel;

class KeyboardCommands : public QObject {
    Q_OBJECT

  public:
    // `cancel` stops the run as the progress window's Cancel button does.
    KeyboardCommands(Document& doc, QMainWindow& window, Actions& actions, QAbstractButton& start,
                     ZoomPanel& zoom, std::function<void()> cancel);

    // The window's own keys, each an action of the window named for --dump-ui.
    QAction* startRun = nullptr;  // Ctrl+Return, Ctrl+Enter
    QAction* cancelRun = nullptr; // Escape, only while a run blocks the window
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* zoomFit = nullptr;  // the zoom panel's "Fit"
    QAction* zoomOne = nullptr;  // its "1x": 100%
    QAction* zoomTwo = nullptr;  // its "2x"
    QAction* openMenu = nullptr; // F10

    // The platform's keys for a standard command, or `fallback` where the platform has none.
    static QList<QKeySequence> Standard(QKeySequence::StandardKey key, const char* fallback);

  private:
    QAction* add(const char* name, const QList<QKeySequence>& keys, std::function<void()> command);
    void updateEnabled();

    Document& doc_;
    QMainWindow& window_;
};

} // namespace quill::ui
