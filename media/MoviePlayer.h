#pragma once
// A player for one movie: a timer shows its frames at the movie's rate through newFrame, and
// playbackComplete reports the end. Play, pause, stop (back to the start), step by frames and
// seek. Needs no window, so it also runs under the offscreen platform and in tests.
#include <QImage>
#include <QObject>
#include <QTimer>
#include <cstdint>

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

  public slots:
    void play();
    void pause();
    void stop(); // pauses and goes back to the first frame
    // Pauses and moves by `frames` frames (negative: back), then shows that frame.
    void step(int frames);
    // Pauses and shows the frame at a media time / with a number.
    void seek(qint64 position);
    void seekFrame(int frameNumber);

  signals:
    void newFrame(const QImage& frame, qint64 position);
    void playbackComplete();
    void stateChanged(bool playing);

  private:
    void tick();
    void setPlaying(bool playing);
    bool showNext(); // false at the end of the movie

    MediaReader reader_;
    QTimer timer_;
    QImage frame_;
    std::int64_t position_ = 0;
    bool playing_ = false;
    bool atEnd_ = false;
};

} // namespace quill
