/*
 * Builds the menus that read and write the profile: the Windows menu's tab entries, the skins, the
 * recent pictures and texts, the languages, and the rolled-up state of the group boxes. Every menu
 * click and roll-up change runs inside Guarded, and each settings write returns an error text that
 * report shows when it is not empty. Tab and window states are stored as strings of '0' and '1',
 * one character per entry. applyTabStates, applySkin and restoreWindowStates read profile_ without
 * a check, so a profile must be set before they are called. The handlers do nothing while the
 * document is updating or no profile is set.
 */
#include "ui/ProfileMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

#include "persist/LanguageFile.h"
#include "ui/Actions.h"
#include "ui/ColourSwatch.h"
#include "ui/Mnemonics.h"
#include "ui/ModeTabs.h"
#include "ui/Report.h"
#include "ui/RollUpGroup.h"
#include "ui/commands/OpenCommands.h"
#include "ui/views/ViewArea.h"

namespace quill::ui {

namespace {
// One character per name in WindowStateGroupNames.
constexpr int kWindowStateCount = 22;
// Position 12 is skipped on restore but still written, so GroupBox11 is restored from position 13
// alone.
constexpr int kTextArtWrittenOnly = 12; // GroupBox11 is read from position 13

// "N.  name", with the name passed through LiteralCaption.
QString EntryCaption(int number, const QString& name) {
    return QStringLiteral("%1.  %2").arg(number).arg(LiteralCaption(name));
}

// The inverse of StateAt: the character it reads as on, or "0".
QString Digit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Character `i` of a stored string of states: "1" is on; a string too short reads as off.
bool StateAt(const QString& states, int i) { return i < states.size() && states[i] == '1'; }
} // namespace

// Storage order: name i is character i of WindowStates; GroupBox11 fills positions 12 and 13.
QStringList WindowStateGroupNames() {
    return {"GroupBox2",  "GroupBox3",  "GroupBox21", "GroupBox4",  "GroupBox16", "GroupBox6",
            "GroupBox8",  "GroupBox7",  "GroupBox0",  "GroupBox12", "GroupBox10", "GroupBox11",
            "GroupBox11", "GroupBox22", "GroupBox9",  "GroupBox15", "GroupBox1",  "GroupBox17",
            "GroupBox20", "GroupBox5",  "GroupBox24", "GroupBox25"};
}

ProfileMenus::ProfileMenus(Document& doc, Dialogs& dialogs, Actions& actions, QTabWidget* tabs,
                           const TabPages& pages, ViewArea& views, OpenCommands& opens,
                           QWidget* window)
    : QObject(window), doc_(doc), dialogs_(dialogs), actions_(actions), tabs_(tabs), pages_(pages),
      views_(views), opens_(opens), window_(window) {
    // The index is captured by value, but ShowHideTab rebuilds the string from every entry's check
    // mark.
    for (int i = 0; i < actions_.tabEntries.size(); ++i)
        actions_.connectAction(actions_.tabEntries[i],
                               [this, i] { Guarded(dialogs_, window_, [&] { ShowHideTab(i); }); });
    // A QActionGroup is exclusive by default, so checking one skin unchecks the others.
    skins_ = new QActionGroup(this);
    const QStringList names = SkinNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction* entry = actions_.skin->addAction(names[i]);
        entry->setObjectName(QStringLiteral("SkinEntry%1").arg(i));
        entry->setCheckable(true);
        skins_->addAction(entry);
        actions_.connectAction(entry,
                               [this, i] { Guarded(dialogs_, window_, [&] { SelectSkin(i); }); });
    }
    // Left empty here; buildLanguageMenu adds the entries.
    languages_ = new QActionGroup(this);
    // Any group's roll-up or roll-down saves the states of all groups at once.
    for (TabPage* page : pages_.all())
        for (RollUpGroup* group : page->groups())
            connect(group, &RollUpGroup::rolledUpChanged, this,
                    [this] { Guarded(dialogs_, window_, [&] { WindowsChange(); }); });
}

void ProfileMenus::report(const QString& error) {
    if (!error.isEmpty())
        ReportError(dialogs_, window_, error);
}

// ---------------------------------------------------------------------------------------------
// Tabs

void ProfileMenus::applyTabStates() {
    // Entry i and tab i share character i; a short string hides the rest, so "1101" with 8 tabs
    // shows only tabs 0, 1 and 3.
    const QString states = profile_->values().TabStates;
    for (int i = 0; i < actions_.tabEntries.size(); ++i)
        actions_.tabEntries[i]->setChecked(StateAt(states, i));
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabVisible(i, StateAt(states, i));
    emit tabsShownChanged();
}

void ProfileMenus::ShowHideTab(int index) {
    (void)index; // the entry has toggled its own check mark
    // Skipped while the document updates or no profile is loaded, so nothing is written back.
    if (doc_.ws().Updating || !profile_)
        return;
    QString states;
    // One digit per entry in menu order: all checked but the third gives "11011111".
    for (QAction* entry : std::as_const(actions_.tabEntries))
        states += Digit(entry->isChecked());
    // Hiding every tab is allowed: the window then shows the views alone.
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabVisible(i, states.at(i) == QLatin1Char('1'));
    emit tabsShownChanged();
    // The tabs are shown or hidden first; a failed save is only reported.
    report(profile_->settings().setTabStates(states));
}

// ---------------------------------------------------------------------------------------------
// Skins

void ProfileMenus::applySkin() {
    // The stored index goes through ValidSkinIndex before it picks the skin's entry and glyphs.
    const int index = ValidSkinIndex(profile_->values().SkinIndex);
    ApplySkin(*qApp, index);
    skins_->actions().at(index)->setChecked(true);
    glyphs_ = SkinGlyphs(index);
    // The views and the workspace colour's swatch take the skin's button face.
    const TColor face = FromQColor(SkinPalette(index).color(QPalette::Button));
    doc_.setControlQuietly(&Panel::WorkShape, int(face));
}

void ProfileMenus::SelectSkin(int index) {
    if (!profile_)
        return;
    // A failed save is reported, yet the skin is still applied.
    report(profile_->settings().setSkin(index));
    applySkin();
}

// ---------------------------------------------------------------------------------------------
// Recent files

void ProfileMenus::buildRecentMenus() { rebuildRecentMenus(); }

void ProfileMenus::rebuildRecentMenus() {
    if (!profile_)
        return;
    buildRecentMenu(actions_.openRecentPicture, profile_->recentPictures(),
                    QStringLiteral("RecentPicture"),
                    [this](const QString& path) { opens_.openPicture(path); });
    buildRecentMenu(actions_.readRecentText, profile_->recentTexts(), QStringLiteral("RecentText"),
                    [this](const QString& path) { opens_.readText(path); });
    // Called after both menus are rebuilt.
    actions_.updateActions();
}

void ProfileMenus::buildRecentMenu(QMenu* menu, RecentFiles& list, const QString& prefix,
                                   const std::function<void(const QString&)>& open) {
    // The entry being clicked may be among those replaced: they go once its click is handled.
    for (QAction* old : menu->actions()) {
        // Removed at once, so only the new entries show, but deleted later.
        menu->removeAction(old);
        old->deleteLater();
    }
    // recentGroups_ holds one group per menu; the previous group is dropped and the new one takes
    // its place.
    if (QActionGroup* old = recentGroups_.value(menu))
        old->deleteLater();
    auto* group = new QActionGroup(menu);
    recentGroups_.insert(menu, group);
    // Slots are numbered from 1; the caption shows the file name and the tooltip the full path.
    for (int slot = 1; slot <= list.count(); ++slot) {
        const QString path = list.file(slot);
        QAction* entry = menu->addAction(EntryCaption(slot, QFileInfo(path).fileName()));
        entry->setObjectName(prefix + QString::number(slot));
        entry->setCheckable(true);
        entry->setToolTip(path);
        group->addAction(entry);
        // The file last opened; with none opened yet, the newest.
        entry->setChecked(slot == (list.current() > 0 ? list.current() : 1));
        // The path is captured by value, so the entry keeps opening its own file whatever later
        // rebuilds do.
        connect(entry, &QAction::triggered, this,
                [this, open, path] { Guarded(dialogs_, window_, [&] { open(path); }); });
    }
}

// ---------------------------------------------------------------------------------------------
// Languages

void ProfileMenus::buildLanguageMenu(const QString& shown) {
    QMenu* menu = actions_.language;
    // QMenu::clear deletes the entries the menu owns, which also takes them out of languages_.
    menu->clear();
    const QStringList names = ListLanguages(doc_.ws().LanguagesDir);
    for (int i = 0; i < names.size(); ++i) {
        QAction* entry = menu->addAction(EntryCaption(i + 1, names[i]));
        entry->setObjectName(QStringLiteral("LanguageEntry%1").arg(i + 1));
        entry->setCheckable(true);
        // When `shown` is not among the files, no entry is checked.
        entry->setChecked(names[i] == shown);
        languages_->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, name = names[i]] {
            Guarded(dialogs_, window_, [&] { ReloadLanguage(name); });
        });
    }
    actions_.updateActions();
}

void ProfileMenus::ReloadLanguage(const QString& name) {
    if (profile_)
        report(profile_->settings().setLanguage(name));
    // The window takes every text anew; handlers that start work on a change only relabel.
    const bool wasUpdating = doc_.ws().Updating;
    doc_.setUpdating(true);
    QStringList notes;
    doc_.setLanguage(name, &notes);
    doc_.setUpdating(wasUpdating);
    // Notes are reported only after Updating is restored.
    for (const QString& note : notes)
        report(note);
}

// ---------------------------------------------------------------------------------------------
// Roll-up states

QList<RollUpGroup*> ProfileMenus::windowStateGroups() const {
    QList<RollUpGroup*> groups;
    const QStringList names = WindowStateGroupNames();
    for (const QString& name : names) {
        // The last group with that name, searching every page; nullptr when none has it.
        RollUpGroup* found = nullptr;
        for (TabPage* page : pages_.all())
            for (RollUpGroup* group : page->groups())
                if (group->objectName() == name)
                    found = group;
        // A null entry is kept so that positions still match the stored string.
        groups << found;
    }
    return groups;
}

void ProfileMenus::restoreWindowStates() {
    const QString states = profile_->values().WindowStates;
    const QList<RollUpGroup*> groups = windowStateGroups();
    // Positions are 1-based against 0-based characters: position 13 restores GroupBox11 from
    // character 12.
    for (int position = 1; position <= kWindowStateCount; ++position)
        if (position != kTextArtWrittenOnly && groups[position - 1])
            groups[position - 1]->setRolledUp(StateAt(states, position - 1));
}

void ProfileMenus::WindowsChange() {
    if (doc_.ws().Updating || !profile_)
        return;
    QString states;
    for (RollUpGroup* group : windowStateGroups())
        states += Digit(group && group->rolledUp());
    report(profile_->settings().setWindowStates(states));
}

} // namespace quill::ui
