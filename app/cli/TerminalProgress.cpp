#include "app/cli/TerminalProgress.h"

#include <cstdio>

#include "app/cli/Cli.h"

namespace quill::cli {

TerminalProgress::TerminalProgress(bool enabled, std::atomic<bool>* keepRunning)
    : enabled_(enabled), keepRunning_(keepRunning) {}

// A run sets KeepRunning when it takes the workspace, which would undo a Ctrl+C pressed just
// before; the run's first calls put it back.
void TerminalProgress::passOnCancel() {
    if (keepRunning_ && CancelRequested())
        keepRunning_->store(false);
}

void TerminalProgress::pumpEvents() { passOnCancel(); }

void TerminalProgress::open(const QString& title, int max) {
    passOnCancel();
    title_ = title;
    max_ = max;
    value_ = 0;
    text_.clear();
    sinceDraw_.invalidate();
    draw(true);
}

void TerminalProgress::close() {
    if (enabled_ && shown_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    shown_ = false;
}

void TerminalProgress::setText(const QString& text) {
    text_ = text;
    draw(false);
}

void TerminalProgress::setMax(int max) {
    max_ = max;
    draw(false);
}

void TerminalProgress::setValue(int value) {
    value_ = value;
    draw(false);
}

void TerminalProgress::draw(bool force) {
    if (!enabled_)
        return;
    // A few redraws a second are plenty; the engines report far more often.
    if (!force && sinceDraw_.isValid() && sinceDraw_.elapsed() < 100)
        return;
    sinceDraw_.start();
    constexpr int kWidth = 30;
    const double fraction = max_ > 0 ? std::clamp(double(value_) / max_, 0.0, 1.0) : 0.0;
    const int filled = int(fraction * kWidth);
    QString bar = QString(filled, QChar('#')) + QString(kWidth - filled, QChar('.'));
    const QString line = QStringLiteral("\r\033[K%1 [%2] %3% %4")
                             .arg(title_, bar)
                             .arg(int(fraction * 100), 3)
                             .arg(text_);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

} // namespace quill::cli
