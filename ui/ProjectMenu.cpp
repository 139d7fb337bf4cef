/*
 * Keeps the Projects menu in step with the projects folder: BuildProjectMenu fills it,
 * SaveProjectFile writes a project and then adds or checks its entry, and each entry's trigger
 * reopens its own slot. projects_ and the action group entries_ run in parallel, so slot n is
 * projects_[n-1] and entries_->actions()[n-1], and every path that adds an entry appends to both.
 * Handlers run inside Guarded, so an exception ends as an error message instead of leaving the
 * handler.
 */
#include "ui/ProjectMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

#include "persist/ProjectFile.h"
#include "ui/Actions.h"
#include "ui/Mnemonics.h"
#include "ui/Report.h"

namespace quill::ui {

namespace {
// Added to each name the folder lists and chopped off again for captions: "Default" is kept as
// "Default.mpr".
const QString kExtension = QStringLiteral(".mpr");
} // namespace

ProjectMenu::ProjectMenu(Document& doc, Dialogs& dialogs, Actions& actions, QWidget* window)
    : QObject(window), doc_(doc), dialogs_(dialogs), actions_(actions), window_(window) {
    entries_ = new QActionGroup(this);
    actions_.connectAction(actions_.saveProject,
                           [this] { Guarded(dialogs_, window_, [&] { SaveProjectFile(); }); });
}

// Returns the 1-based slot of the first checked entry, so 0 means no entry is checked.
int ProjectMenu::checkedSlot() const {
    const QList<QAction*> entries = entries_->actions();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i]->isChecked())
            return i + 1;
    return 0;
}

void ProjectMenu::BuildProjectMenu() {
    QMenu* menu = actions_.openProject;
    // Menu and group are both emptied so that slot numbering starts again at 1.
    menu->clear();
    for (QAction* entry : entries_->actions())
        entries_->removeAction(entry);
    projects_.clear();
    for (const QString& name : ListProjects(doc_.ws().ProjectsDir))
        projects_ << name + kExtension;
    if (projects_.isEmpty()) {
        // Nothing to open: one entry that says so, which does nothing.
        QAction* none = menu->addAction(QStringLiteral("(no projects)"));
        none->setObjectName(QStringLiteral("NoProjectEntry"));
        none->setEnabled(false);
    }
    // With projects listed, slot 1 is checked unless a "Default.mpr" turns up below; with none,
    // nothing is.
    int checked = projects_.isEmpty() ? 0 : 1;
    for (int slot = 1; slot <= projects_.size(); ++slot) {
        addEntry(slot);
        if (projects_[slot - 1] == QStringLiteral("Default") + kExtension)
            checked = slot;
    }
    if (checked > 0)
        entries_->actions().at(checked - 1)->setChecked(true);
    actions_.updateActions();
}

void ProjectMenu::addEntry(int slot) {
    const QString name = projects_[slot - 1].chopped(kExtension.size());
    QAction* entry = actions_.openProject->addAction(
        QStringLiteral("%1.  %2").arg(slot).arg(LiteralCaption(name)));
    entry->setObjectName(QStringLiteral("ProjectEntry%1").arg(slot));
    entry->setCheckable(true);
    entries_->addAction(entry);
    // slot is captured by value, so each entry reopens its own position even after more entries
    // are added.
    connect(entry, &QAction::triggered, this,
            [this, slot] { Guarded(dialogs_, window_, [&] { ReOpenProject(slot); }); });
}

void ProjectMenu::ReOpenProject(int slot) {
    // An out-of-range slot or a busy document does nothing and leaves the check mark where it was.
    if (slot < 1 || slot > projects_.size() || doc_.busy())
        return;
    entries_->actions().at(slot - 1)->setChecked(true);
    const QString path = doc_.ws().ProjectsDir + "/" + projects_[slot - 1];
    // All problems the open returns are shown together in one message, one per line.
    if (const QStringList problems = doc_.openProject(path); !problems.isEmpty())
        ReportError(dialogs_, window_, problems.join(QLatin1Char('\n')));
}

void ProjectMenu::SaveProjectFile() {
    if (doc_.busy())
        return;
    const Workspace& ws = doc_.ws();
    // A name in use is replaced only when the user says so; otherwise another name is asked for.
    for (;;) {
        const std::optional<QString> name =
            dialogs_.textInput(window_, ws.LangText(233), ws.LangText(195), QString());
        if (!name)
            return;
        QString error;
        const QString path = ProjectPath(ws, *name, &error);
        if (path.isEmpty()) {
            ReportError(dialogs_, window_, error);
            continue;
        }
        if (QFileInfo::exists(path) &&
            !dialogs_.question(window_, ws.LangText(233),
                               ws.LangText(257) + QStringLiteral("\r\n") + ws.LangText(258)))
            continue;
        // A failed write is reported and the menu is left unchanged.
        if (const QString written = doc_.saveProject(path); !written.isEmpty()) {
            ReportError(dialogs_, window_, written);
            return;
        }
        AddProjectEntry(QFileInfo(path).fileName());
        return;
    }
}

// After a save: the project's entry is checked, made first if the name is new.
void ProjectMenu::AddProjectEntry(const QString& fileName) {
    // Saving over a listed project only moves the check mark to its entry.
    if (const qsizetype i = projects_.indexOf(fileName); i >= 0) {
        entries_->actions().at(i)->setChecked(true);
        return;
    }
    if (projects_.isEmpty())
        actions_.openProject->clear(); // the "no projects" entry goes
    projects_ << fileName;
    // A new name takes the next slot after the existing ones; projects_ grows first so addEntry
    // finds the name at the new size.
    addEntry(int(projects_.size()));
    entries_->actions().last()->setChecked(true);
    actions_.updateActions();
}

} // namespace quill::ui
