#pragma once
// The window's one document: it owns the workspace and the run thread, and it is the only way
// the window changes the work. Every change goes through one method here that emits one signal
// once the change is applied to the workspace. While a run is going the run reads the workspace
// as it was at its start: a change of a control, a text or the mode is then held back and applied,
// and announced, when the run has ended. The widgets that show the controls follow
// controlsShown and textShown, which come at once, also during a run.
//
// Nothing else in the window writes the workspace; previews, labels, views and actions read it
// and listen to the signals below.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "media/MediaReader.h"
#include "modes/ArtModes.h"
#include "modes/HandDrawing.h"
#include "modes/VideoMode.h"
#include "persist/ProjectFile.h"
#include "workspace/ApplyControl.h"
#include "workspace/RunController.h"
#include "workspace/Workspace.h"

class QFont;

namespace quill::ui {

using TextMember = QString Panel::*;

class Document : public QObject {
    Q_OBJECT

  public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // The workspace, to read. (Tests also set it up through here.)
    Workspace& ws() { return ws_; }
    const Workspace& ws() const { return ws_; }
    // The panel as the controls show it (during a run: with the edits made since it began).
    const Panel& shown() const { return ShownPanel(ws_); }
    bool busy() const { return runs_.busy(); }
    // The art mode of the tab shown; during a run it may differ from the run's until the run ends.
    int artMode() const { return heldArtMode_ ? heldArtMode_ : ws_.ArtMode; }

    // --- Controls and texts -------------------------------------------------------------------
    // Changes a control as the user would; announces every control that changed.
    ChangedControls setControl(const ControlSpec& spec, int value);
    ChangedControls setControl(int Panel::*member, int value) {
        return setControl(ControlOf(member), value);
    }
    // Sets a control as the window's own code sets a widget, without the side effects a user's
    // change has (the match box put back to its first item after a run leaves the row pitch
    // alone). Ignored during a run.
    void setControlQuietly(int Panel::*member, int value);
    // A colour picked on a swatch: every working colour follows its swatch.
    void pickColour(const ControlSpec& swatch, TColor colour);
    bool setText(TextMember member, const QString& text);
    // The mode of the tab the user chose.
    void setArtMode(int mode);

    // --- The start-up's steps -----------------------------------------------------------------
    // The folders and this process's scratch folder; "" or what failed.
    [[nodiscard]] QString setUpFolders(const QString& exeDir);
    [[nodiscard]] QString prepareDataFolders();
    // The draw view's layers and the compressors of the video mode.
    void createViews();
    // The work font as the program starts with it.
    void initiateFontData();
    // The textures of the texture folder; "" or why the chosen one could not be read.
    [[nodiscard]] QString loadTextures();
    void setUpdating(bool updating);

    // --- The sources --------------------------------------------------------------------------
    // Opens a picture as the source; "" or a message naming the file. Refused during a run.
    [[nodiscard]] QString openPicture(const QString& path);
    // Reads a text file as the source text; "" or a message naming the file.
    enum class TextOrigin { UserFile, Sample };
    [[nodiscard]] QString readText(const QString& path, TextOrigin origin = TextOrigin::UserFile);
    // The text viewer's Update: the edited text becomes the source text.
    void updateEditedText(const QString& text);
    // The text viewer's Save over the text file, when `confirm` agrees; "" or the message, and
    // then the source text is as it was.
    [[nodiscard]] QString saveEditedText(const QString& text,
                                         const std::function<bool(const QString&)>& confirm);
    // The text viewer's Save under a new name: the saved text becomes the source text.
    [[nodiscard]] QString saveTextAs(const QString& path, const QString& text);

    // --- Font, texture, language, project ----------------------------------------------------
    // The font the font dialog returned.
    void setFont(const QFont& chosen);
    // Lays the chosen texture under the viewer's result; "" or a message naming the file.
    [[nodiscard]] QString applyTexture();
    // Loads a language by name; returns the name of the language loaded. `notes` gets what was
    // wrong with its file (texts cut to their longest).
    QString setLanguage(const QString& name, QStringList* notes = nullptr);
    // Reads a project's controls; the problems met, each naming the file.
    QStringList openProject(const QString& path);
    [[nodiscard]] QString saveProject(const QString& path);

    // --- Drawing views ------------------------------------------------------------------------
    // Sets up the crazy or the draw view for the open picture if that has not been done since
    // it was opened (their layers are full-size copies the other modes never need).
    void prepareDrawingView(int mode);
    // Clear on the Crazy tab (the painting) and on the Draw tab (the drawn lines and text).
    void clearCrazyPainting();
    void clearDrawnLines();

    // --- The video mode -----------------------------------------------------------------------
    // Opens the source movie that a run converts and "Frame as source" reads; "" or a message
    // naming the file, and then the movie open before stays. Refused during a run.
    [[nodiscard]] QString openMovie(const QString& path);
    const MediaReader& movie() const { return movie_; }
    // The four information labels of the source movie (empty without one).
    QStringList movieInformation() const;
    // Reads an FX file into the effects; an empty path reads the last one again (Reload). ""
    // or a message naming the file and the line; the points before a bad line stay loaded.
    [[nodiscard]] QString loadEffects(const QString& path = {});
    // Whether a converted movie keeps the source's sound.
    void setKeepAudio(bool keep);
    // Saves the converted movie as `path` (".avi" added unless it ends so); "" or a message,
    // and then the converted movie stays where it was. `savedAs` gets the name written.
    [[nodiscard]] QString saveMovie(const QString& path, QString* savedAs = nullptr);
    // Frame `frameNumber` of the source movie becomes the source picture.
    [[nodiscard]] QString frameAsSource(int frameNumber);
    // --- Painting and drawing by hand (points in picture pixels; ignored during a run) ---------
    void crazyPenDown(QPoint p);
    void crazyPenMove(QPoint p);
    // One tick of the pen timer.
    void crazyPenTick();
    void crazyPenUp();
    void drawPenDown(QPoint p);
    void drawPenMove(QPoint p);
    void drawPenUp();
    // A key pressed or released anywhere in the window; the cursor the pen's mode wants.
    PenCursor penKeyDown(PenKey key, int modifiers);
    PenCursor penKeyUp();
    // A key pressed in the sign-set edit: an emptied or overlong set is put right first.
    void signEditKeyDown();

    // --- Runs ---------------------------------------------------------------------------------
    // Starts the run of a mode on the run thread with `progress` (kept by the caller until
    // runFinished). A background run (the text art, made at each key) leaves the window's
    // actions enabled. False, and nothing happens, while a run is going.
    bool startRun(ModeRun run, int mode, Progress* progress, bool background = false);
    bool startRun(RunController::Command command, Progress* progress);
    // The mode of the run going (or of the last one) and whether it runs in the background.
    int runMode() const { return runMode_; }
    bool backgroundRun() const { return background_; }
    void cancelRun() { runs_.cancel(); }
    // For closing: cancels a run still going and waits for it to end.
    void cancelAndWait() { runs_.cancelAndWait(); }

  signals:
    // The controls show new values (at once, also during a run).
    void controlsShown(const quill::ChangedControls& changed);
    // The controls' new values are the workspace's.
    void controlsChanged(const quill::ChangedControls& changed);
    void textShown(quill::ui::TextMember member);
    void textChanged(quill::ui::TextMember member);
    void artModeChanged(int mode);
    void sourceChanged();     // a picture was opened
    void sourceTextChanged(); // the source text was read, edited or saved under a new name
    void fontChanged();
    void textureChanged();
    void languageChanged();
    void projectChanged();
    // A result of `mode` is in the workspace to be shown (after a run, a texture, a view set up).
    void resultChanged(int mode);
    // A drawing view was set up for the open picture (it is fitted to the view again).
    void drawingViewSetUp(int mode);
    // The pen changed an area of a drawing view's picture (picture pixels).
    void drawingChanged(int mode, QRect area);
    void busyChanged(bool busy);
    void runFinished(const quill::RunOutcome& outcome);
    void movieOpened();    // a source movie was opened
    void effectsChanged(); // the FX points were read
    // A frame of the movie being converted, made just now (reduced to fit a player), and its
    // number in the source.
    void movieFrameMade(const QImage& frame, int frameNumber);
    // A change applied when a run ended could not be made (a texture that cannot be read).
    void failed(const QString& message);

  private:
    MovieFrameHook frameHook();
    void announceApplied(const ChangedControls& changed);
    void setGridFontSize();
    void onRunEnded(const RunOutcome& outcome, const ChangedControls& changed);

    Workspace ws_;
    RunController runs_;
    int heldArtMode_ = 0; // the mode chosen during a run, applied when it ends
    std::vector<TextMember> heldTexts_;
    int runMode_ = 0;
    bool background_ = false;
    qint64 viewerKey_ = 0; // the viewer's result when the run began
    bool crazyViewStale_ = true;
    bool drawViewStale_ = true;
    ProjectValues projectValues_;
    MediaReader movie_; // the source movie a conversion reads
    // Set while a frame handed on by the run waits to be shown: the run skips frames meanwhile
    // rather than queue up more than the window can show.
    std::shared_ptr<std::atomic<bool>> framePending_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace quill::ui
