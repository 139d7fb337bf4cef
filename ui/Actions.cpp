/*
 * Builds the six menus of the bar with object names and built-in captions. It keeps every plain
 * entry in actions_ and every submenu in menus_, and recomputes their enabled state when the
 * document's busy flag changes. Commands are attached later through connectAction and
 * connectButton, which record the object in connected_. updateActions enables only what is
 * connected, not marked unavailable and not blocked by a foreground run; views follow the blocked
 * state alone.
 */
#include "ui/Actions.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "ui/ModeTabs.h"

namespace quill::ui {

namespace {
// A menu of the menu bar or a submenu, named after its entry ("File1" and "File1Menu").
template <typename Parent>
QMenu* NewMenu(Parent* parent, const char* name, const QString& caption) {
    // The menu gets the name plus "Menu" and its entry in the parent gets the bare name: "File1"
    // gives a menu "File1Menu" behind an action "File1".
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}
} // namespace

// Parented to the bar, so it goes when the bar does; everything made through add lands in actions_
// and is governed by updateActions, while submenus from sub are enabled by their content rather
// than by a connection.
Actions::Actions(Document& doc, QMenuBar* bar) : QObject(bar), doc_(doc) {
    auto add = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        actions_ << action;
        return action;
    };
    auto sub = [this](QMenu* menu, const char* name, const char* caption) {
        QMenu* submenu = NewMenu(menu, name, QString::fromLatin1(caption));
        menus_ << submenu;
        return submenu;
    };
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = NewMenu(bar, "File1", QStringLiteral("File"));
    newPicture = add(file, "Newpicture1", "New picture");
    openRecentPicture = sub(file, "Open1", "Open picture");
    file->addSeparator();
    savePicture = add(file, "Save1", "Save picture");
    saveMetaFile = add(file, "SaveMeta1", "Save as metafile");
    saveSVG = add(file, "SaveSVG1", "Save as SVG");
    print = add(file, "Print1", "Print");
    file->addSeparator();
    exit = add(file, "Exit1", "Exit");

    QMenu* text = NewMenu(bar, "Textmosaic1", QStringLiteral("Text"));
    newText = add(text, "Newtext1", "New text");
    readRecentText = sub(text, "Readtext1", "Read text");
    showText = add(text, "Showtext1", "Show text");
    text->addSeparator();
    saveText = add(text, "Savetext1", "Save text");
    saveHTML = add(text, "SaveHTML1", "Save HTML");

    QMenu* cine = NewMenu(bar, "Cinetyper1", QStringLiteral("Cinetyper"));
    openMovie = add(cine, "Opensourcemovie1", "Open source movie");
    loadFX = add(cine, "LoadFXfile1", "Load FX file");
    cine->addSeparator();
    saveMovie = add(cine, "Savecinetypedmovie1", "Save cinetyped movie");

    QMenu* projects = NewMenu(bar, "Projects1", QStringLiteral("Projects"));
    openProject = sub(projects, "Openproject1", "Open project");
    saveProject = add(projects, "Saveproject1", "Save project");

    QMenu* windows = NewMenu(bar, "Windows1", QStringLiteral("Windows"));
    // One checkable entry per mode tab, all checked at the start, appended in the table's order so
    // tabEntries[i] belongs to tab i.
    for (const ModeTab& tab : ModeTabs()) {
        QAction* entry = add(windows, tab.windowsEntry, tab.windowsCaption);
        entry->setCheckable(true);
        entry->setChecked(true);
        tabEntries << entry;
    }

    QMenu* tools = NewMenu(bar, "Tools1", QStringLiteral("Tools"));
    language = sub(tools, "Language1", "Language");
    skin = sub(tools, "Skin1", "Skin");
    tools->addSeparator();
    help = add(tools, "Help1", "Help");
    about = add(tools, "Aboutus1", "About us");
    contact = add(tools, "Contactus1", "Contact us");
    webUpdate = add(tools, "Webupdate1", "Web update");

    // The constructor does not call updateActions, so entries keep Qt's default enabled state
    // until it runs (on busyChanged, from setAvailable or from outside).
    connect(&doc_, &Document::busyChanged, this, &Actions::updateActions);
}

void Actions::connectAction(QAction* action, std::function<void()> command) {
    // The connection's context is this object, so it ends when Actions is destroyed; connected_ is
    // a set, so a second connect of the same action adds no second record there.
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    connected_.insert(action);
}

void Actions::connectButton(QAbstractButton* button, std::function<void()> command) {
    connect(button, &QAbstractButton::clicked, this, [command = std::move(command)] { command(); });
    connected_.insert(button);
    // A button may already be listed by addButtons; the check keeps buttons_ free of duplicates
    // while making sure updateActions reaches it.
    if (!buttons_.contains(button))
        buttons_ << button;
}

// These buttons are in buttons_ but not in connected_, so updateActions keeps them disabled until
// connectButton is called for them.
void Actions::addButtons(std::initializer_list<QAbstractButton*> buttons) {
    for (QAbstractButton* b : buttons)
        if (!buttons_.contains(b))
            buttons_ << b;
}

void Actions::addViews(const QList<QWidget*>& views) {
    for (QWidget* v : views)
        views_ << v;
}

void Actions::setAvailable(QObject* entry, bool available) {
    if (available)
        unavailable_.remove(entry);
    else
        unavailable_.insert(entry);
    // Applies the change at once instead of waiting for the next busyChanged.
    updateActions();
}

void Actions::updateActions() {
    // The text art runs in the background at each key: the window stays usable meanwhile.
    const bool blocked = doc_.busy() && !doc_.backgroundRun();
    for (QAction* a : std::as_const(actions_))
        a->setEnabled(connected_.contains(a) && !unavailable_.contains(a) &&
                      (a == exit || !blocked));
    for (QMenu* m : std::as_const(menus_))
        m->menuAction()->setEnabled(!m->isEmpty() && !blocked);
    for (QAbstractButton* b : std::as_const(buttons_))
        b->setEnabled(connected_.contains(b) && !unavailable_.contains(b) && !blocked);
    for (QWidget* v : std::as_const(views_))
        v->setEnabled(!blocked);
}

} // namespace quill::ui
