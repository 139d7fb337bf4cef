#pragma once
// The window's menu entries and the buttons that act like them, made here with their names and
// built-in captions, and their enabled state derived in one place from the document: while a run
// that blocks the window is going, everything that changes the work waits (Exit stays: closing
// cancels the run). An entry or button that nothing is connected to yet stays disabled.
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>

#include "ui/Document.h"

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace quill::ui {

class Actions : public QObject {
    Q_OBJECT

  public:
    // Fills `bar` with the menus.
    Actions(Document& doc, QMenuBar* bar);

    // File
    QAction* newPicture = nullptr;
    QMenu* openRecentPicture = nullptr;
    QAction* savePicture = nullptr;
    QAction* saveMetaFile = nullptr;
    QAction* saveSVG = nullptr;
    QAction* print = nullptr;
    QAction* exit = nullptr;
    // Text
    QAction* newText = nullptr;
    QMenu* readRecentText = nullptr;
    QAction* showText = nullptr;
    QAction* saveText = nullptr;
    QAction* saveHTML = nullptr;
    // Cinetyper
    QAction* openMovie = nullptr;
    QAction* saveMovie = nullptr;
    QAction* loadFX = nullptr;
    // Projects
    QMenu* openProject = nullptr;
    QAction* saveProject = nullptr;
    // Windows: one entry per tab, in the order of the mode table
    QList<QAction*> tabEntries;
    // Tools
    QMenu* language = nullptr;
    QMenu* skin = nullptr;
    QAction* help = nullptr;
    QAction* about = nullptr;
    QAction* contact = nullptr;
    QAction* webUpdate = nullptr;

    // Connects an entry or a button of the window (Start, the tabs' commands) to its command;
    // only what is connected is ever enabled.
    void connectAction(QAction* action, std::function<void()> command);
    void connectButton(QAbstractButton* button, std::function<void()> command);
    // Buttons whose command is still to come: disabled.
    void addButtons(std::initializer_list<QAbstractButton*> buttons);
    // Views that take no input while a run blocks the window (the drawing views, the players).
    void addViews(const QList<QWidget*>& views);

    // An entry or button that has nothing to act on yet (Save cinetyped movie before a run has
    // made a movie): disabled while unavailable.
    void setAvailable(QObject* entry, bool available);

    // Every entry's and button's enabled state from the document's.
    void updateActions();

  private:
    Document& doc_;
    QList<QAction*> actions_;
    QList<QMenu*> menus_;
    QList<QAbstractButton*> buttons_;
    QList<QWidget*> views_;
    QSet<const QObject*> connected_;
    QSet<const QObject*> unavailable_;
};

} // namespace quill::ui
