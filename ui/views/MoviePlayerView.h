#pragma once
// One of the Video tab's two players: the movie's picture, the tool bar (ten frames back, one
// frame back, play, pause, stop, one frame forward, ten frames forward), the track bar and the
// position and frame labels, over a MoviePlayer with its sound. The source player's widgets have
// the plain names, the result player's the same with "2" (PlayBtn2, VideoBar2, ...).
#include <QImage>
#include <QWidget>

#include "media/MoviePlayer.h"
#include "workspace/Workspace.h"

class QLabel;
class QSlider;
class QToolButton;

namespace quill::ui {

class MovieScreen;
class MovieSound;

class MoviePlayerView : public QWidget {
    Q_OBJECT

  public:
    // `suffix`: "" for the source player, "2" for the result player; `toolBar`: the tool bar's
    // name (ToolBar2, ToolBar3).
    MoviePlayerView(const Workspace& ws, const QString& suffix, const QString& toolBar,
                    QWidget* parent);
    ~MoviePlayerView() override;

    // Opens a movie paused at its first frame; "" or a message naming the file, and then the
    // player keeps what it showed.
    [[nodiscard]] QString open(const QString& path);
    void close();
    bool isOpen() const { return player_.isOpen(); }
    MoviePlayer& player() { return player_; }
    const MoviePlayer& player() const { return player_; }
    int frameCount() const;

    // A frame a run has just made: shown with its number while the player itself stays paused.
    void showMadeFrame(const QImage& frame, int frameNumber, int frameCount);
    // A run mutes the players and stops them; after it the sound comes back.
    void setRunGoing(bool going);
    void applyLanguage();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void onFrame(const QImage& frame, qint64 position);
    void showLabels(qint64 position, int frameNumber, int frameCount);
    void onBarMoved(int value);
    void paintGlyphs();
    void followSound(bool playing);

    const Workspace& ws_;
    MoviePlayer player_;
    MovieSound* sound_ = nullptr;
    MovieScreen* screen_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QList<QToolButton*> buttons_;
    QSlider* bar_ = nullptr;
    QLabel* frameLabel_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    bool runGoing_ = false;
};

} // namespace quill::ui
