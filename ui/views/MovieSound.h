#pragma once
// A player's sound: the movie's audio decoded by MovieAudio and played through Qt Multimedia's
// audio output. Its clock (the media time of the sample being heard) leads the picture while it
// plays. Without an audio device, without sound in the movie, or muted during a run, nothing is
// played and the picture keeps its own clock; none of that is an error.
#include <QObject>
#include <cstdint>
#include <memory>

#include "media/MovieAudio.h"

class QAudioSink;
class QIODevice;

namespace quill::ui {

class MovieSound : public QObject {
    Q_OBJECT

  public:
    explicit MovieSound(QObject* parent = nullptr);
    ~MovieSound() override;

    // Takes the sound of a movie (none: the player is silent).
    void open(const QString& path);
    void close();
    // Plays from media time `from` (100-ns units); false when nothing will be heard.
    bool play(std::int64_t from);
    void stop();
    void setMuted(bool muted);
    // The media time of the sample being heard now.
    std::int64_t clock() const;

  private:
    class Feed;
    QString path_;
    MovieAudio audio_;
    std::unique_ptr<Feed> feed_;
    QAudioSink* sink_ = nullptr;
    std::int64_t from_ = 0;
    bool hasSound_ = false;
    bool muted_ = false;
};

} // namespace quill::ui
