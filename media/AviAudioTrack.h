#pragma once
// The sound track of a converted movie: the source movie's sound from the first converted frame
// to the end of the last, copied as it is when the AVI muxer takes its codec, otherwise decoded
// and written as 16-bit PCM. AviWriter adds it beside the video and writes it as the frames come,
// so that sound and picture stay interleaved.
#include <QString>
#include <cstdint>
#include <memory>

struct AVFormatContext;

namespace quill {

// Where a converted movie's sound comes from: the source movie, the media time of the first
// frame converted and the source's frame time (both in 100-ns units).
struct MovieSoundSource {
    QString path;
    std::int64_t start = 0;
    double frameTime = 0;
};

class AviAudioTrack {
  public:
    AviAudioTrack();
    ~AviAudioTrack();
    AviAudioTrack(const AviAudioTrack&) = delete;
    AviAudioTrack& operator=(const AviAudioTrack&) = delete;

    // Adds the sound stream to `output` (before its header is written). False when the source
    // has no sound that can be carried over; the movie is then written without sound.
    bool add(AVFormatContext* output, const MovieSoundSource& source);
    // After the header: goes to the start of the range.
    [[nodiscard]] QString start();
    // Writes the sound up to the source's media time `end`; "" or what failed.
    [[nodiscard]] QString writeUntil(std::int64_t end);
    bool copied() const; // the source's packets as they are, not PCM

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quill
