#pragma once
// The Projects menu: Save project asks for a name (and, for a name in use, whether to replace
// it) and writes the panel's settings; Open project lists the projects folder, the project named
// "Default" checked, and applies the one chosen.
#include <QObject>
#include <QStringList>

#include "ui/Dialogs.h"
#include "ui/Document.h"

class QActionGroup;

namespace quill::ui {

class Actions;

class ProjectMenu : public QObject {
    Q_OBJECT

  public:
    ProjectMenu(Document& doc, Dialogs& dialogs, Actions& actions, QWidget* window);

    // At start-up: an entry per project of the folder; "Default" (else the first) is checked
    // but not applied.
    void BuildProjectMenu();
    void SaveProjectFile();
    // Applies the project of entry `slot` (1-based).
    void ReOpenProject(int slot);
    // The projects listed, file names with ".mpr", and the checked slot (0 for none).
    const QStringList& projects() const { return projects_; }
    int checkedSlot() const;

  private:
    void addEntry(int slot);
    void AddProjectEntry(const QString& name);

    Document& doc_;
    Dialogs& dialogs_;
    Actions& actions_;
    QWidget* window_;
    QActionGroup* entries_ = nullptr;
    QStringList projects_;
};

} // namespace quill::ui
