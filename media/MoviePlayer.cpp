/*
 * Drives one MediaReader from a single-shot precise timer. showDueFrame compares the clock with
 * the shown frame's time plus one frame period, decodes forward to catch up, then re-arms the
 * timer. The clock is the Clock callback when one is set, otherwise the wall clock offset by the
 * position play() began at. open(), seek() and step() pause and show a single frame through
 * showNext. atEnd_ records that the reader ran out, so play() starts again from 0.
 */
#include "media/MoviePlayer.h"

#include "raster/Rounding.h"

namespace quill {

MoviePlayer::MoviePlayer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MoviePlayer::showDueFrame);
}

// The movie is opened in a separate reader first, so a file that cannot be opened leaves the
// current movie and its playing state untouched.
QString MoviePlayer::open(const QString& fileName) {
    MediaReader probe;
    if (const QString e = probe.open(fileName); !e.isEmpty())
        return e;
    setPlaying(false);
    if (const QString e = reader_.open(fileName); !e.isEmpty())
        return e;
    position_ = 0;
    atEnd_ = false;
    skipped_ = 0;
    showNext();
    return {};
}

void MoviePlayer::close() {
    setPlaying(false);
    reader_.close();
    frame_ = QImage();
    position_ = 0;
}

// The mean frame period. For example, a 10 s movie (100,000,000 units) of 250 frames gives 400,000
// units (40 ms). It is 0 when the frame count is 0, which keeps showDueFrame's loop from running.
double MoviePlayer::frameTime() const {
    return reader_.frameCount() > 0 ? double(reader_.duration()) / reader_.frameCount() : 0.0;
}

int MoviePlayer::frameNumber() const {
    const double t = frameTime();
    return t > 0 ? int(Round(double(position_) / t)) : 0;
}

std::int64_t MoviePlayer::clockTime() const {
    if (clock_)
        return clock_();
    // nsecsElapsed() / 100 converts nanoseconds to 100-ns units.
    return playStart_ + wall_.nsecsElapsed() / 100;
}

void MoviePlayer::setPlaying(bool playing) {
    if (playing) {
        // The frame shown is the one due now: the clock starts from its time.
        playStart_ = position_;
        wall_.start();
        // A zero timeout runs showDueFrame on the next pass of the event loop.
        timer_.start(0);
    } else {
        timer_.stop();
    }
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

void MoviePlayer::finish() {
    atEnd_ = true;
    setPlaying(false);
    emit playbackComplete();
}

void MoviePlayer::showDueFrame() {
    if (!playing_)
        return;
    const double period = frameTime();
    std::int64_t now = clockTime();
    // The next frame's time has come: decode until the frame due now, dropping any whose
    // successor is due as well.
    while (period > 0 && double(position_) + period <= double(now)) {
        if (reader_.readFrame(frame_) != MediaReader::Status::Frame)
            return finish();
        position_ = reader_.position();
        now = clockTime();
        // For example, with a period of 400,000, position 0 and now 1,000,000: the frame at
        // 400,000 is skipped (800,000 ≤ 1,000,000), and the one at 800,000 is shown (1,200,000 >
        // 1,000,000).
        if (double(position_) + period <= double(now)) {
            ++skipped_;
            continue;
        }
        emit newFrame(frame_, position_);
        break;
    }
    // newFrame is delivered before this check, so a pause made in response to it keeps the timer
    // from being started again.
    if (!playing_)
        return;
    // Wake at the next frame's time (in ms, at least 1 so that a slow clock does not spin).
    const double wait = (double(position_) + period - double(clockTime())) / 10'000.0;
    timer_.start(int(std::clamp(wait, 1.0, 1000.0)));
}

// For example, step(-1) with 40 ms frames moves back 400,000 units; seek clamps the result to the
// movie.
void MoviePlayer::step(int frames) { seek(position_ + Round64(frameTime() * frames)); }

void MoviePlayer::seek(qint64 position) {
    if (!isOpen())
        return;
    setPlaying(false);
    // The time of the last frame: with 250 frames of 400,000 units it is 99,600,000. The max keeps
    // it at 0 when the frame count is 0.
    const std::int64_t last =
        std::max<std::int64_t>(0, Round64(frameTime() * (reader_.frameCount() - 1)));
    position = std::clamp<qint64>(position, 0, last);
    atEnd_ = false;
    // A failed seek marks the end, so the next play() seeks to 0 again.
    if (!reader_.seek(position).isEmpty()) {
        atEnd_ = true;
        return;
    }
    showNext();
}

void MoviePlayer::seekFrame(int frameNumber) { seek(Round64(frameTime() * frameNumber)); }

} // namespace quill
