#pragma once
// A source movie: its information (rate, length, frame count, frame size), seeking by media time
// in 100-ns units and decoding frame after frame as 32-bit rasters. Any movie FFmpeg reads.
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

namespace quill {

constexpr std::int64_t kMediaUnitsPerSecond = 10'000'000; // 100-ns units

class MediaReader {
  public:
    MediaReader();
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    // Opens a movie. On failure returns a message naming the file and the problem, and the
    // reader is closed.
    [[nodiscard]] QString open(const QString& fileName);
    // From the next open on, reading stops once `keepRunning` is cleared, as at damaged data:
    // FFmpeg polls it while it reads the file (counting a stream's frames, decoding forward to
    // a frame). Null: never stopped.
    void setKeepRunning(const std::atomic<bool>* keepRunning);
    void close();
    bool isOpen() const;
    QString fileName() const;

    double frameRate() const;      // frames per second
    double length() const;         // seconds
    std::int64_t duration() const; // 100-ns units
    int frameCount() const;
    QSize frameSize() const;

    // Goes to a media time; the next decoded frame is the frame with the number
    // Round(position / frame time). Frames are numbered in presentation order from the stream's
    // first frame, whatever the container's clock says. Returns an error text or "".
    [[nodiscard]] QString seek(std::int64_t position);

    enum class Status { Frame, End, Error };
    // Decodes the next frame into `frame` (Format_ARGB32, opaque, frameSize()); the buffer of
    // `frame` is reused when it has the right size, so a run does not allocate per frame.
    Status readFrame(QImage& frame);
    // Media time of the last decoded frame, from the start of the movie: its number × frame time.
    std::int64_t position() const;
    // After Status::Error, or after an End that came early because of damaged data: what went
    // wrong, naming the file.
    QString errorText() const;
    // True when reading stopped on damaged or missing data rather than at the movie's end.
    bool damaged() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The frame with the given number (0 = first): seeks to Round(number × frame time) and decodes
// one frame. Returns an error text or "".
[[nodiscard]] QString GrabFrame(MediaReader& reader, int frameNumber, QImage& frame);

} // namespace quill
