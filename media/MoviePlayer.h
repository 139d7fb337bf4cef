#pragma once
// A player for one movie: it shows its frames through newFrame when the movie's clock reaches
// them, and playbackComplete reports the end. Play, pause, stop (back to the start), step by
// frames and seek. Needs no window, so it also runs under the offscreen platform and in tests.
//
// The clock is the media time since play() began (the wall clock, or the sound's clock when one
// is set): a frame is shown while its time has come and the next one's has not; a frame whose
// successor is already due is decoded and dropped, never shown late.
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "media/MediaReader.h"

namespace quill {

class MoviePlayer : public QObject {
    Q_OBJECT
  public:
    explicit MoviePlayer(QObject* parent = nullptr);

    // Opens a movie, paused at its first frame (shown through newFrame). Returns an error text
    // naming the file, or ""; on an error the player keeps the movie it had.
    [[nodiscard]] QString open(const QString& fileName);
    void close();
    bool isOpen() const { return reader_.isOpen(); }
    bool isPlaying() const { return playing_; }
    const MediaReader& reader() const { return reader_; }

    // Duration of one frame in 100-ns units: the movie's duration over its frame count.
    double frameTime() const;
    // Media time and number of the frame shown last.
    std::int64_t position() const { return position_; }
    int frameNumber() const;
    const QImage& currentFrame() const { return frame_; }
    // Frames dropped for being late since the movie was opened.
    int skippedFrames() const { return skipped_; }

    // The media time it is now while playing, in 100-ns units from the movie's start; null: the
    // wall clock from the position play() began at.
    using Clock = std::function<std::int64_t()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The media time now by the clock in use.
    std::int64_t clockTime() const;

  public slots:
    void play();
    void pause();
    void stop(); // pauses and goes back to the first frame
    // Pauses and moves by `frames` frames (negative: back), then shows that frame.
    void step(int frames);
    // Pauses and shows the frame at a media time / with a number.
    void seek(qint64 position);
    void seekFrame(int frameNumber);
    // Shows the frame the clock has reached, dropping the ones that are late, and waits for the
    // next. Called by the player's timer.
    void showDueFrame();

  signals:
    void newFrame(const QImage& frame, qint64 position);
    void playbackComplete();
    void stateChanged(bool playing);

  private:
    void setPlaying(bool playing);
    bool showNext(); // false at the end of the movie
    void finish();

    MediaReader reader_;
    QTimer timer_;
    QImage frame_;
    std::int64_t position_ = 0;
    bool playing_ = false;
    bool atEnd_ = false;
    Clock clock_;
    QElapsedTimer wall_;         // since play() began
    std::int64_t playStart_ = 0; // the media time play() began at
    int skipped_ = 0;
};

} // namespace quill
