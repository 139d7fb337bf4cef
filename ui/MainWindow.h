#pragma once
// The main window: the menu bar, the right column with the thumbnail, Start and the tabs, the view
// area with the zoom panel, and the status bar. Start-up, the activation steps, the tab change,
// the panel's labels and previews, the runs and closing live here; the tabs' contents, the
// views, the dialogs and the labels' texts each have a class of their own.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <memory>

#include "engines/CircularMosaic.h"
#include "output/TextExport.h"
#include "persist/RecentFiles.h"
#include "persist/SettingsStore.h"
#include "ui/ControlWidgets.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QCheckBox;

namespace quill::ui {

class ResultViewer;
class SaveCommands;
class StatusBar;
class ZoomPanel;

struct StartOptions {
    QString exeDir;         // the program's folder (data and languages are found from it)
    bool reopenLast = true; // reopen the last picture and text, as every start does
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

    // Opens a picture as File > New picture does (without its dialog); false with a message shown.
    bool openPicture(const QString& path);
    // Selects a tab by its page name ("TabSheet1") or its mode name ("mosaic", "ascii", ...).
    bool selectTab(const QString& name);
    // Start, as the button does; false when nothing was started.
    bool start();

    Document& document() { return doc_; }
    ControlWidgets& controls() { return *controls_; }
    Dialogs& dialogs() { return dialogs_; }

    // SizeBarUserChange with no sender: every label, the light, the size figure.
    void SizeBarUserChange(const ControlSpec* sender = nullptr);

  signals:
    // A run started from the window has ended and its result is shown.
    void runShown(const quill::RunOutcome& outcome);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildRightColumn(QWidget* column);
    void buildViewArea(QWidget* area);
    void buildStatusBar();
    void buildVideoPanel();
    void connectPanel();

    void SelectPage(int index);
    void UpdateLEDs();
    void ShowSize(QSize raster);
    void updateActions();
    void onControlsChanged(const ChangedControls& changed);
    void onRunFinished(const RunOutcome& outcome);
    void showResult();
    void prepareDrawingView(int mode);
    void showThumbnail();
    void showNrChars();
    void showCorrectionPreview();
    void showCircularPreview();
    void WordArtTuning();
    void requestTextArt();
    void runTextArt();
    void SetFont();
    void showFontLabel();
    void ColorMouseDown(const ControlSpec& shape);
    void showColours();
    void showTexturePreview();
    void applyTexture();
    void applyLanguage();
    void showTextViewer();
    void chooseNewPicture();
    void chooseNewText();
    void report(const QString& message);
    // Runs a handler's work: an exception it throws is reported, never let out of the handler.
    template <typename F> void guarded(F&& work) noexcept {
        try {
            work();
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("unexpected error"));
        }
    }
    QString langText(int key) const { return doc_.ws().LangText(key); }

    Document& doc_;
    Dialogs& dialogs_;
    std::unique_ptr<ControlWidgets> controls_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<RecentFiles> recentPictures_, recentTexts_;
    std::unique_ptr<Progress> progress_;
    std::unique_ptr<SaveCommands> saves_;

    QTabWidget* pages_ = nullptr;
    QPushButton* startBtn_ = nullptr;
    QLabel* thumb_ = nullptr;
    QWidget* viewerBorder_ = nullptr;
    ResultViewer* viewer_ = nullptr;
    // The crazy and draw results, each in a viewer of its own until their drawing views come.
    ResultViewer* crazyView_ = nullptr;
    ResultViewer* drawView_ = nullptr;
    QWidget* videoPanel_ = nullptr;
    ZoomPanel* zoomPanel_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    QTimer textArtTimer_;
    QTimer circularTimer_;
    CircularPreviewGlyphs circularGlyphs_;
    bool crazyViewStale_ = true;
    bool drawViewStale_ = true;
    bool textArtPending_ = false;
    bool textArtRunning_ = false;
    bool closeAfterRun_ = false;
    int runMode_ = 0;
    // The text-art button that asked for the run going, whose result file it then opens.
    TextArtSender textArtSender_ = TextArtSender::None;
};

} // namespace quill::ui
