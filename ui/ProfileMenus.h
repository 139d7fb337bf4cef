#pragma once
// The menus that show and change the user's profile: Windows (which tabs are shown), Tools >
// Skin, Tools > Language, File > Open picture and Text > Read text with the recent files, and the
// roll-up states of the settings groups. Each change is written to the settings at once; nothing
// is written while the window is updating itself (start-up, a language or a project loading).
#include <QHash>
#include <QObject>
#include <functional>

#include "persist/Profile.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"
#include "ui/Skins.h"
#include "ui/tabs/TabPages.h"

class QActionGroup;
class QMenu;
class QTabWidget;

namespace quill::ui {

class Actions;
class OpenCommands;
class RollUpGroup;
class ViewArea;

// The groups whose roll-up states "Window States" keeps, by position 1..22: Text Art's group
// holds two positions (12 is written, 13 read).
QStringList WindowStateGroupNames();

class ProfileMenus : public QObject {
    Q_OBJECT

  public:
    ProfileMenus(Document& doc, Dialogs& dialogs, Actions& actions, QTabWidget* tabs,
                 const TabPages& pages, ViewArea& views, OpenCommands& opens, QWidget* window);

    // The start-up's steps, each once the profile is open.
    void setProfile(Profile* profile) { profile_ = profile; }
    void applyTabStates();
    void applySkin();
    void buildRecentMenus();
    // `shown`: the language loaded, whose entry is checked.
    void buildLanguageMenu(const QString& shown);
    void restoreWindowStates();

    // The handlers (public for the tests and the menus alike).
    void ShowHideTab(int index);
    void SelectSkin(int index);
    void WindowsChange();
    void ReloadLanguage(const QString& name);
    void rebuildRecentMenus();
    PlayerGlyphs playerGlyphs() const { return glyphs_; }

  signals:
    // The Windows menu or the stored states showed or hid tabs.
    void tabsShownChanged();

  private:
    void report(const QString& error);
    // The entries are named prefix + slot ("RecentPicture1").
    void buildRecentMenu(QMenu* menu, RecentFiles& list, const QString& prefix,
                         const std::function<void(const QString&)>& open);
    QList<RollUpGroup*> windowStateGroups() const;

    Document& doc_;
    Dialogs& dialogs_;
    Actions& actions_;
    QTabWidget* tabs_;
    const TabPages& pages_;
    ViewArea& views_;
    OpenCommands& opens_;
    QWidget* window_;
    Profile* profile_ = nullptr;
    QActionGroup* skins_ = nullptr;
    QActionGroup* languages_ = nullptr;
    QHash<QMenu*, QActionGroup*> recentGroups_;
    PlayerGlyphs glyphs_ = PlayerGlyphs::Black;
};

} // namespace quill::ui
