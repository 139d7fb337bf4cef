#pragma once
// Writing an AVI movie frame by frame with a chosen compressor. The movie is written under a
// temporary name beside the target and renamed over it only by a successful close(), so a
// cancelled, failed or abandoned write never leaves a half-written AVI where the user's file was.
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

#include "media/AviAudioTrack.h"

namespace quill {

class AviWriter {
  public:
    AviWriter();
    ~AviWriter(); // abandons a movie that was not closed
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Starts a movie of `size` frames at `frameRate` frames per second, compressed with the
    // compressor of `fourCC` (see AviCodecs). With `sound`, the movie keeps that source's
    // sound from its start to the end of the last frame appended (none when the source has no
    // sound that can be carried over). Returns an error text naming the file, or "".
    [[nodiscard]] QString create(const QString& fileName, int frameRate, const QString& fourCC,
                                 QSize size, const MovieSoundSource* sound = nullptr);
    // Whether the movie being written has a sound track.
    bool hasSound() const;
    // Appends a picture as the next 24-bit frame (alpha is dropped; another size is scaled to
    // the movie's). Returns an error text or "".
    [[nodiscard]] QString appendFrame(const QImage& frame);
    // Finishes the movie and puts it in place. Returns an error text or ""; on an error nothing
    // is left behind.
    [[nodiscard]] QString close();
    // Drops the movie being written.
    void abandon();

    bool isOpen() const;
    int framesWritten() const;
    QString fileName() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quill
