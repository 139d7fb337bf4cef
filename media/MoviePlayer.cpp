#include "media/MoviePlayer.h"

#include "raster/Rounding.h"

namespace quill {

MoviePlayer::MoviePlayer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &MoviePlayer::tick);
}

QString MoviePlayer::open(const QString& fileName) {
    MediaReader probe;
    if (const QString e = probe.open(fileName); !e.isEmpty())
        return e;
    setPlaying(false);
    if (const QString e = reader_.open(fileName); !e.isEmpty())
        return e;
    timer_.setInterval(int(std::max(1L, Round(1000.0 / reader_.frameRate()))));
    position_ = 0;
    atEnd_ = false;
    showNext();
    return {};
}

void MoviePlayer::close() {
    setPlaying(false);
    reader_.close();
    frame_ = QImage();
    position_ = 0;
}

double MoviePlayer::frameTime() const {
    return reader_.frameCount() > 0 ? double(reader_.duration()) / reader_.frameCount() : 0.0;
}

int MoviePlayer::frameNumber() const {
    const double t = frameTime();
    return t > 0 ? int(Round(double(position_) / t)) : 0;
}

void MoviePlayer::setPlaying(bool playing) {
    if (playing)
        timer_.start();
    else
        timer_.stop();
    if (playing_ != playing) {
        playing_ = playing;
        emit stateChanged(playing);
    }
}

bool MoviePlayer::showNext() {
    if (reader_.readFrame(frame_) != MediaReader::Status::Frame) {
        atEnd_ = true;
        return false;
    }
    position_ = reader_.position();
    emit newFrame(frame_, position_);
    return true;
}

void MoviePlayer::play() {
    if (!isOpen())
        return;
    if (atEnd_)
        seek(0);
    setPlaying(true);
}

void MoviePlayer::pause() { setPlaying(false); }

void MoviePlayer::stop() { seek(0); }

void MoviePlayer::tick() {
    // The receivers of newFrame may work on the frame for longer than a frame lasts (a video
    // run does): the timer waits meanwhile, so frames never overlap and none is skipped.
    timer_.stop();
    if (!showNext()) {
        setPlaying(false);
        emit playbackComplete();
        return;
    }
    if (playing_)
        timer_.start();
}

void MoviePlayer::step(int frames) { seek(position_ + Round64(frameTime() * frames)); }

void MoviePlayer::seek(qint64 position) {
    if (!isOpen())
        return;
    setPlaying(false);
    const std::int64_t last =
        std::max<std::int64_t>(0, Round64(frameTime() * (reader_.frameCount() - 1)));
    position = std::clamp<qint64>(position, 0, last);
    atEnd_ = false;
    if (!reader_.seek(position).isEmpty()) {
        atEnd_ = true;
        return;
    }
    showNext();
}

void MoviePlayer::seekFrame(int frameNumber) { seek(Round64(frameTime() * frameNumber)); }

} // namespace quill
