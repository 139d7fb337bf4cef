#pragma once
// The two ends of a video run: reading the source's frames and writing the made frames into the
// movie. Pipelined, each runs on a thread of its own with a couple of frames queued on either
// side of the drawing, so that decoding, drawing and compressing overlap; on one thread they are
// called in line, which writes the same movie byte for byte (the drawing is the same code on the
// same thread either way) and is the simpler run to debug.
#include <QImage>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engines/FrameQueue.h"
#include "media/AviWriter.h"
#include "media/MediaReader.h"

namespace quill {

enum class VideoThreads { Pipelined, One };

// The frame number of a media time, as the run counts it (Round(position / frame time)).
int FrameNumberAt(std::int64_t position, float frameTime);

// Pictures the run is done with, kept for the next frame: writing into a picture that no one
// else shares needs neither a fresh allocation (whose pages the system must fault in) nor a copy.
class PicturePool {
  public:
    void give(QImage picture);
    // A kept picture no one else shares, or a null one.
    QImage take();

  private:
    std::mutex mutex_;
    std::deque<QImage> pictures_;
};

// A source frame with the reader's state as it was right after that frame: the run reports the
// damage of the frames it took, not of those read ahead.
struct SourceFrame {
    MediaReader::Status status = MediaReader::Status::End;
    QImage picture;
    std::int64_t position = 0;
    bool damaged = false;
    QString errorText;
};

class FrameDecoder {
  public:
    // Reads `source` from where it stands up to and including the first frame numbered above
    // `lastFrame`, the end or an error.
    FrameDecoder(MediaReader& source, int lastFrame, float frameTime, VideoThreads threads);
    ~FrameDecoder(); // stops reading ahead and waits for the thread
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    SourceFrame next();
    // A picture the run no longer reads, for a later frame.
    void recycle(QImage picture) { pool_.give(std::move(picture)); }

  private:
    SourceFrame read();
    void run();

    MediaReader& source_;
    int lastFrame_;
    float frameTime_;
    bool ended_ = false; // the last frame was read (reader's side)
    PicturePool pool_;
    FrameQueue<SourceFrame> queue_{2};
    std::thread thread_;
};

class FrameEncoder {
  public:
    FrameEncoder(AviWriter& movie, VideoThreads threads);
    ~FrameEncoder(); // lets the thread write what is queued (to a movie then abandoned), joins
    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    // Appends a frame after those put before; returns the first error of the movie so far.
    [[nodiscard]] QString put(QImage picture);
    // Waits until every frame put is written; returns the first error, or "".
    [[nodiscard]] QString finish();
    // A picture that has been written and that no one else shares, or a null one.
    QImage reusable() { return pool_.take(); }

  private:
    void write(QImage picture);
    QString firstError();
    void run();

    AviWriter& movie_;
    PicturePool pool_;
    FrameQueue<QImage> queue_{2};
    std::mutex errorMutex_;
    QString error_;
    std::thread thread_;
};

} // namespace quill
