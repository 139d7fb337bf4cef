#pragma once
// The Cinetyper menu and the Video tab's buttons: opening the source movie, the FX file and its
// Reload, the compressor label, "Frame as source", the converted movie opened in the result
// player when a run has made it, and saving it under the user's name.
#include <QObject>
#include <functional>

#include "ui/Dialogs.h"
#include "ui/Document.h"

class QWidget;

namespace quill::ui {

class Actions;
class MoviePlayerView;
class VideoTab;

class VideoCommands : public QObject {
    Q_OBJECT

  public:
    VideoCommands(Document& doc, Dialogs& dialogs, Actions& actions, VideoTab& tab,
                  MoviePlayerView& source, MoviePlayerView& result, QWidget* parent);

    // Opens a source movie as Cinetyper > Open source movie does after its dialog; false when
    // it could not be opened (the message has been shown, the players are as they were).
    bool openMovie(const QString& path);
    void chooseMovie();
    void chooseEffects();
    void reloadEffects();
    // Cinetyper > Save cinetyped movie, with its dialog.
    void saveMovie();
    // Saves the converted movie as `path` as the menu does after its dialog, replacing what is
    // there; "" or the message (not shown).
    [[nodiscard]] QString saveMovieAs(const QString& path);
    void frameAsSource();
    // The codec label: the chosen compressor, or why there is none.
    void showCodec();
    void applyLanguage();
    // A converted movie is waiting to be saved.
    bool movieMade() const { return movieMade_; }

  private:
    void showInformation();
    void showEffects();
    void onRunFinished(const RunOutcome& outcome);
    void report(const QString& message);

    Document& doc_;
    Dialogs& dialogs_;
    Actions& actions_;
    VideoTab& tab_;
    MoviePlayerView& source_;
    MoviePlayerView& result_;
    QWidget* parent_;
    bool movieMade_ = false;
};

} // namespace quill::ui
