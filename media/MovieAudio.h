#pragma once
// The sound of a movie, decoded and resampled with FFmpeg into interleaved signed 16-bit samples
// at a rate and a channel count of the caller's choice, read forward from any media time. The
// players play it; a converted movie whose muxer cannot take the source's sound as it is gets it
// as PCM from here.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace quill {

class MovieAudio {
  public:
    MovieAudio();
    ~MovieAudio();
    MovieAudio(const MovieAudio&) = delete;
    MovieAudio& operator=(const MovieAudio&) = delete;

    // Opens the best sound stream of a movie. `rate` and `channels` (1 or 2) choose the samples
    // read; 0 keeps the source's (channels at most 2). "" or a message naming the file; a movie
    // without sound gives "... has no sound" and hasSound() false.
    [[nodiscard]] QString open(const QString& fileName, int rate = 0, int channels = 0);
    void close();
    bool isOpen() const;
    int sampleRate() const; // of the samples read
    int channels() const;
    int bytesPerSecond() const { return sampleRate() * channels() * 2; }

    // The next sample read is the one at media time `position` (100-ns units from the start).
    [[nodiscard]] QString seek(std::int64_t position);
    // Appends up to `bytes` bytes of samples to `out` (whole sample frames); false at the end
    // of the sound or on damaged data, with nothing appended.
    bool read(QByteArray& out, int bytes);

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quill
