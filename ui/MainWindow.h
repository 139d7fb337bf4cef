#pragma once
// The main window, as a shell: it places the menus, lays out the right column (thumbnail, Start,
// the tabs) beside the view area, runs the start-up steps in their order and the activation
// steps, follows the tab change and closes. What it holds has a class of its own: the document,
// the actions, the view area, the tab pages, the panel's labels and previews, the runs, the
// commands, the dialogs and the profile.
#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>

#include "persist/Profile.h"
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"
#include "ui/ModeTabs.h"
#include "ui/tabs/TabPages.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace quill::ui {

class Actions;
class ModeRuns;
class OpenCommands;
class PanelCommands;
class PanelLabels;
class InfoCommands;
class PanelPreviews;
class PrintCommand;
class ProfileMenus;
class ProjectMenu;
class SaveCommands;
class SelfTestCommand;
class StatusBar;
class TabRows;
class VideoCommands;
class ViewArea;
class WebUpdateWindow;

struct StartOptions {
    QString exeDir;         // the program's folder (data and languages are found from it)
    bool reopenLast = true; // reopen the last picture and text, as every start does
    QString language = {};  // a language for this start only (not stored); "" for the stored one
};

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(Document& doc, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up steps in their order; "" or the fatal message (the settings cannot be
    // written), after which the program ends.
    [[nodiscard]] QString FormCreate(const StartOptions& options);
    // The steps that run when the window becomes active again: after start-up, after a run and
    // after the window's own dialogs (not on every activation by the window system).
    void FormActivate();
    // On every 25th start, once the window is up: the request for feedback.
    void askFeedback();
    // Tools > Web update: a new window each time, checking the address the settings give.
    WebUpdateWindow* showWebUpdate();

    // Opens a picture as File > New picture does (without its dialog); false with a message shown.
    bool openPicture(const QString& path);
    // Selects a tab by its page's object name or its --tab name, as the mode table gives them.
    bool selectTab(const QString& name);
    // Start, as the button does; false when nothing was started.
    bool start();
    // Plays a file of pen events on the view of the tab shown; "" or the message, naming the file.
    QString playStroke(const QString& path);
    // Saves the active mode's picture as File > Save picture does, to `path` without a dialog;
    // "" or the message.
    QString savePicture(const QString& path);

    Document& document() { return doc_; }
    ControlWidgets& controls() { return *controls_; }
    Dialogs& dialogs() { return dialogs_; }
    const TabPages& pages() const { return pages_; }
    Actions& actions() { return *actions_; }
    ProfileMenus& profileMenus() { return *profileMenus_; }
    ProjectMenu& projectMenu() { return *projectMenu_; }
    ViewArea& views() { return *views_; }
    PrintCommand& printCommand() { return *print_; }
    InfoCommands& infoCommands() { return *info_; }
    SelfTestCommand& selfTest() { return *selfTest_; }
    // The Cinetyper menu's commands: opening a source movie, saving the converted one.
    VideoCommands& video() { return *video_; }

    // Every label, the light and the size figure, as after a language load.
    void SizeBarUserChange();

  signals:
    // A run started from the window has ended and its result is shown.
    void runShown(const quill::RunOutcome& outcome);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildRightColumn(QWidget* column);
    void connectCommands();
    void SelectPage(int index);
    void applyLanguage();
    void onRunEnded(const RunOutcome& outcome, bool background);
    // The save and print commands enabled only when the active mode has something for them.
    void updateResultCommands();
    // The status panel while a run of the window goes on, and the empty views' hint.
    void showRunGoing(bool busy);
    void showHint();
    // Puts the window where the settings say it was left, else centred at its standard size;
    // stores the place at closing.
    void placeWindow();
    void storePlace();
    // Runs a handler's work: an exception it throws is reported, never let out of the handler.
    template <typename F> void guarded(F&& work) noexcept;

    Document& doc_;
    Dialogs& dialogs_;
    std::unique_ptr<ControlWidgets> controls_;
    std::unique_ptr<Profile> profile_;
    std::unique_ptr<Progress> progress_;
    std::unique_ptr<SaveCommands> saves_;
    std::unique_ptr<OpenCommands> opens_;
    std::unique_ptr<PanelCommands> panelCommands_;
    std::unique_ptr<PrintCommand> print_;
    std::unique_ptr<InfoCommands> info_;
    SelfTestCommand* selfTest_ = nullptr;
    QPushButton* selfTestBtn_ = nullptr;
    VideoCommands* video_ = nullptr;
    Actions* actions_ = nullptr;
    ViewArea* views_ = nullptr;
    TabPages pages_;
    PanelLabels* labels_ = nullptr;
    PanelPreviews* previews_ = nullptr;
    ModeRuns* runs_ = nullptr;
    ProfileMenus* profileMenus_ = nullptr;
    ProjectMenu* projectMenu_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    TabRows* tabRows_ = nullptr;
    QPushButton* startBtn_ = nullptr;
    QLabel* thumb_ = nullptr;
    QLabel* sizeLabel_ = nullptr;  // Label2: the mosaic size
    QLabel* charsLabel_ = nullptr; // NrCharLbl: the number of characters
    StatusBar* statusBar_ = nullptr;
    bool closeAfterRun_ = false;
    QElapsedTimer runClock_;
};

} // namespace quill::ui
