#include "ui/views/MovieSound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include "media/MediaReader.h"

namespace quill::ui {

// What the audio output pulls: the movie's samples, decoded as they are asked for.
class MovieSound::Feed : public QIODevice {
  public:
    explicit Feed(MovieAudio& audio) : audio_(audio) {}
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        buffer_.clear();
        if (!audio_.read(buffer_, int(std::min<qint64>(maxSize, 1 << 20))))
            return 0; // the end: the output drains and goes idle
        std::memcpy(data, buffer_.constData(), size_t(buffer_.size()));
        return buffer_.size();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    MovieAudio& audio_;
    QByteArray buffer_;
};

MovieSound::MovieSound(QObject* parent) : QObject(parent) {}

MovieSound::~MovieSound() { close(); }

void MovieSound::open(const QString& path) {
    close();
    path_ = path;
    // No sound (or none that can be decoded), or no device: the movie plays silently. The
    // devices are asked for only when there is sound to play.
    if (!audio_.open(path, 0, 2).isEmpty())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(audio_.sampleRate());
    format.setChannelCount(audio_.channels());
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        // The device's own rate, resampled by FFmpeg.
        const int rate = device.preferredFormat().sampleRate();
        if (rate <= 0 || !audio_.open(path, rate, 2).isEmpty())
            return;
        format.setSampleRate(rate);
        if (!device.isFormatSupported(format))
            return;
    }
    sink_ = new QAudioSink(device, format, this);
    feed_ = std::make_unique<Feed>(audio_);
    feed_->open(QIODevice::ReadOnly);
    hasSound_ = true;
}

void MovieSound::close() {
    stop();
    delete sink_;
    sink_ = nullptr;
    feed_.reset();
    audio_.close();
    hasSound_ = false;
}

bool MovieSound::play(std::int64_t from) {
    stop();
    if (!hasSound_ || muted_ || !sink_ || !audio_.seek(from).isEmpty())
        return false;
    from_ = from;
    sink_->start(feed_.get());
    return sink_->error() == QAudio::NoError;
}

void MovieSound::stop() {
    if (sink_)
        sink_->stop();
}

void MovieSound::setMuted(bool muted) {
    muted_ = muted;
    if (muted)
        stop();
}

std::int64_t MovieSound::clock() const {
    if (!sink_)
        return from_;
    // What the output has taken, less what still waits in its buffer, is what is heard now.
    const qint64 bytesPerSecond = qint64(audio_.sampleRate()) * audio_.channels() * 2;
    const qint64 buffered = bytesPerSecond > 0 ? qint64(sink_->bufferSize() - sink_->bytesFree()) *
                                                     kMediaUnitsPerSecond / bytesPerSecond
                                               : 0;
    return from_ + sink_->processedUSecs() * 10 - buffered;
}

} // namespace quill::ui
