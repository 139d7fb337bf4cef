/*
 * The two ends of a video run. FrameDecoder reads source frames and FrameEncoder appends finished
 * pictures to the AviWriter. Pipelined, each one owns a worker thread that trades items with the
 * run's thread through a FrameQueue of two. With VideoThreads::One the same read and write methods
 * run inline. Each end keeps a PicturePool, so pictures the run has finished with are handed back
 * as buffers for later frames.
 */
#include "engines/VideoStages.h"

#include "raster/Rounding.h"

namespace quill {

namespace {
// Enough for the frames in flight: one being drawn or written, those queued, one shown.
constexpr std::size_t kPooledPictures = 4;
} // namespace

// position and frameTime are in the same units. For example, position 2400 with frame time 1000
// gives 2.4, which Round turns into frame 2.
int FrameNumberAt(std::int64_t position, float frameTime) {
    return int(Round(double(position) / frameTime));
}

void PicturePool::give(QImage picture) {
    // A null picture holds no buffer, so it is not kept.
    if (picture.isNull())
        return;
    const std::lock_guard lock(mutex_);
    pictures_.push_back(std::move(picture));
    // At most kPooledPictures are kept. When a fifth arrives, the oldest one is dropped.
    if (pictures_.size() > kPooledPictures)
        pictures_.pop_front();
}

QImage PicturePool::take() {
    const std::lock_guard lock(mutex_);
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
        if (it->isDetached()) {
            QImage picture = std::move(*it);
            pictures_.erase(it);
            return picture;
        }
    // No reusable picture, so the reader gets a null one to fill.
    return {};
}

FrameDecoder::FrameDecoder(MediaReader& source, int lastFrame, float frameTime,
                           VideoThreads threads)
    : source_(source), lastFrame_(lastFrame), frameTime_(frameTime) {
    // With One, thread_ stays unjoinable, and next() and the destructor rely on that.
    if (threads == VideoThreads::Pipelined)
        thread_ = std::thread([this] { run(); });
}

FrameDecoder::~FrameDecoder() {
    // Closed before the join, so a run() blocked in push gets false and returns.
    queue_.close();
    if (thread_.joinable())
        thread_.join();
}

SourceFrame FrameDecoder::read() {
    SourceFrame f;
    // Once ended, the reader is not touched again.
    if (ended_)
        return f; // End: the run asked past what it needs
    f.picture = pool_.take();
    f.status = source_.readFrame(f.picture);
    f.position = source_.position();
    f.damaged = source_.damaged();
    f.errorText = source_.errorText();
    // The first frame numbered above lastFrame is still returned, then reading stops. For example,
    // with lastFrame 10 and frame time 40, position 440 gives frame 11: that frame is delivered
    // and ended_ is set.
    ended_ = f.status != MediaReader::Status::Frame ||
             FrameNumberAt(f.position, frameTime_) > lastFrame_;
    return f;
}

void FrameDecoder::run() {
    try {
        while (!ended_)
            if (!queue_.push(read()))
                return;
    } catch (const std::bad_alloc&) {
        // The consumer receives an Error frame naming the file, instead of the exception leaving
        // the thread.
        SourceFrame f;
        f.status = MediaReader::Status::Error;
        f.errorText = source_.fileName() + QStringLiteral(": not enough memory for a frame");
        queue_.push(std::move(f));
    }
    queue_.close(); // taking past the last frame gives End
}

SourceFrame FrameDecoder::next() {
    if (!thread_.joinable())
        return read();
    SourceFrame f;
    queue_.pop(f); // a default frame (End) once closed and empty
    return f;
}

FrameEncoder::FrameEncoder(AviWriter& movie, VideoThreads threads) : movie_(movie) {
    if (threads == VideoThreads::Pipelined)
        thread_ = std::thread([this] { run(); });
}

FrameEncoder::~FrameEncoder() {
    queue_.close();
    if (thread_.joinable())
        thread_.join();
}

QString FrameEncoder::firstError() {
    const std::lock_guard lock(errorMutex_);
    return error_;
}

void FrameEncoder::write(QImage picture) {
    QString e;
    try {
        // After the first error, later frames are not appended but are still recycled.
        e = firstError().isEmpty() ? movie_.appendFrame(picture) : QString();
    } catch (const std::bad_alloc&) {
        movie_.abandon();
        e = movie_.fileName() + QStringLiteral(": not enough memory for a frame");
    }
    if (!e.isEmpty()) {
        const std::lock_guard lock(errorMutex_);
        // Only the first error is kept, whether it comes from the worker thread or from the
        // caller's thread.
        if (error_.isEmpty())
            error_ = e;
    }
    // The written picture goes back for reusable().
    pool_.give(std::move(picture));
}

void FrameEncoder::run() {
    QImage picture;
    while (queue_.pop(picture))
        write(std::move(picture));
}

// When the frame is queued, the error returned may not yet include this frame or the ones queued
// before it. finish() gives the final answer.
QString FrameEncoder::put(QImage picture) {
    if (thread_.joinable())
        queue_.push(std::move(picture));
    else
        write(std::move(picture));
    return firstError();
}

QString FrameEncoder::finish() {
    // With One, nothing is queued, so only the error remains to be read.
    queue_.close(); // the thread writes what is queued, then ends
    if (thread_.joinable())
        thread_.join();
    return firstError();
}

} // namespace quill
