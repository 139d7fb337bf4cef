/*
 * Builds one player out of a MovieScreen that fits each frame, a row of tool buttons with glyphs
 * painted in the palette's colour, a track bar and two labels, and wires them to a MoviePlayer and
 * a MovieSound. Each newFrame from the player updates the screen, the bar and the labels. The
 * bar's own signal is blocked during these updates, so only a user's move of the bar can seek.
 * Each stateChanged starts or stops the sound, and while the sound plays it supplies the player's
 * clock. The tool bar is enabled by a successful open and disabled again by close.
 */
#include "ui/views/MoviePlayerView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "raster/Formatting.h"
#include "raster/Rounding.h"
#include "ui/views/MovieSound.h"

namespace quill::ui {

// The movie's picture, fitted to the place it has and centred on the workspace colour.
class MovieScreen : public QWidget {
  public:
    explicit MovieScreen(QWidget* parent) : QWidget(parent) {
        setMinimumSize(160, 120);
        // Expanding, together with the stretch factor 1 given in the layout, lets the screen take
        // all the height that the tool bar, bar and labels leave.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    void setPicture(const QImage& picture) {
        picture_ = picture;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The fill comes first so the margins beside a fitted picture show the dark colour; with
        // no picture only the fill is drawn.
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (picture_.isNull())
            return;
        // For example, a 640 x 480 picture in an 800 x 400 screen fits as 533 x 400 and is placed
        // at x = (800 - 533) / 2 = 133, y = 0.
        const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                           fitted);
        // The picture is filtered when scaled rather than drawn with the nearest pixel.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_);
    }

  private:
    QImage picture_;
};

namespace {

// The tool bar's buttons in their order: name, frames to step (0: a command of its own).
enum class Button { Rewind, FrameLeft, Play, Pause, Stop, FrameRight, FastFwd };
struct ButtonSpec {
    Button button;
    const char* name;
};
// This order sets the buttons from left to right, and paintGlyphs reads it by index alongside
// buttons_, so the two lists must stay in step.
constexpr ButtonSpec kButtons[] = {
    {Button::Rewind, "RewindBtn"},   {Button::FrameLeft, "FrameLeftBtn"},
    {Button::Play, "PlayBtn"},       {Button::Pause, "PauseBtn"},
    {Button::Stop, "StopBtn"},       {Button::FrameRight, "FrameRightBtn"},
    {Button::FastFwd, "FastFwdBtn"},
};

// A button's glyph in `colour`: triangles and bars as media players draw them.
QIcon Glyph(Button button, const QColor& colour) {
    // 20 x 20 matches the icon size each button is given in the constructor.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Each triangle is 7 wide and 12 high; a right-pointing one has its flat edge at x, a
    // left-pointing one at x + 7.
    auto triangle = [&p](double x, bool right) {
        QPainterPath path;
        if (right) {
            path.moveTo(x, 4);
            path.lineTo(x + 7, 10);
            path.lineTo(x, 16);
        } else {
            path.moveTo(x + 7, 4);
            path.lineTo(x, 10);
            path.lineTo(x + 7, 16);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (button) {
    case Button::Rewind:
        // The two triangles span 3 to 10 and 10 to 17, so they touch at x = 10.
        triangle(3, false), triangle(10, false);
        break;
    case Button::FrameLeft:
        p.drawRect(QRectF(5, 4, 2, 12)), triangle(8, false);
        break;
    case Button::Play:
        // The two triangles are one pixel apart and overlap into a single shape 8 pixels wide.
        triangle(6, true), triangle(7, true);
        break;
    case Button::Pause:
        p.drawRect(QRectF(5, 4, 3.5, 12)), p.drawRect(QRectF(11.5, 4, 3.5, 12));
        break;
    case Button::Stop:
        p.drawRect(QRectF(5, 5, 10, 10));
        break;
    case Button::FrameRight:
        triangle(5, true), p.drawRect(QRectF(13, 4, 2, 12));
        break;
    case Button::FastFwd:
        triangle(3, true), triangle(10, true);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

MoviePlayerView::MoviePlayerView(const Workspace& ws, const QString& suffix, const QString& toolBar,
                                 QWidget* parent)
    : QWidget(parent), ws_(ws) {
    // Every object name carries the suffix, so the source and result players' widgets are named
    // apart.
    setObjectName(QStringLiteral("MoviePlayer") + suffix);
    sound_ = new MovieSound(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    screen_ = new MovieScreen(this);
    screen_->setObjectName(QStringLiteral("MovieScreen") + suffix);
    layout->addWidget(screen_, 1);

    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(toolBar);
    auto* buttons = new QHBoxLayout(toolBar_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    for (const ButtonSpec& spec : kButtons) {
        auto* b = new QToolButton(toolBar_);
        b->setObjectName(QLatin1String(spec.name) + suffix);
        b->setAutoRaise(true);
        b->setIconSize(QSize(20, 20));
        buttons->addWidget(b);
        buttons_ << b;
        // Each button captures its own Button; Rewind and FastFwd step ten frames, FrameLeft and
        // FrameRight one.
        connect(b, &QToolButton::clicked, this, [this, button = spec.button] {
            switch (button) {
            case Button::Play:
                player_.play();
                break;
            case Button::Pause:
                player_.pause();
                break;
            case Button::Stop:
                player_.stop();
                break;
            case Button::FrameLeft:
                player_.step(-1);
                break;
            case Button::FrameRight:
                player_.step(1);
                break;
            case Button::Rewind:
                player_.step(-10);
                break;
            case Button::FastFwd:
                player_.step(10);
                break;
            }
        });
    }
    buttons->addStretch(1);
    toolBar_->setEnabled(false); // until a movie is loaded
    layout->addWidget(toolBar_);

    bar_ = new QSlider(Qt::Horizontal, this);
    bar_->setObjectName(QStringLiteral("VideoBar") + suffix);
    // A 0..0 range keeps the bar inert until open sets it from the frame count.
    bar_->setRange(0, 0);
    layout->addWidget(bar_);
    // valueChanged also fires on setValue from code, which is why open and onFrame block the bar's
    // signals around theirs.
    connect(bar_, &QSlider::valueChanged, this, &MoviePlayerView::onBarMoved);
    frameLabel_ = new QLabel(this);
    frameLabel_->setObjectName(QStringLiteral("FrameNrLbl") + suffix);
    positionLabel_ = new QLabel(this);
    positionLabel_->setObjectName(QStringLiteral("PosLbl") + suffix);
    layout->addWidget(frameLabel_);
    layout->addWidget(positionLabel_);

    connect(&player_, &MoviePlayer::newFrame, this, &MoviePlayerView::onFrame);
    connect(&player_, &MoviePlayer::stateChanged, this, &MoviePlayerView::followSound);
    connect(&player_, &MoviePlayer::playbackComplete, this, [this] { player_.stop(); });
    paintGlyphs();
    // Before any movie, the labels read a zero position and 0/0.
    showLabels(0, 0, 0);
}

MoviePlayerView::~MoviePlayerView() = default;

QString MoviePlayerView::open(const QString& path) {
    // On failure the function returns before the sound, bar or tool bar are touched, so the
    // previous movie's display stays.
    if (QString error = player_.open(path); !error.isEmpty())
        return error;
    // The sound is opened only after the picture has opened; a movie whose sound cannot be played
    // still opens silently.
    sound_->open(path);
    const int count = frameCount();
    {
        // Blocked so that resetting the bar does not reach onBarMoved and seek.
        const QSignalBlocker block(bar_);
        bar_->setRange(0, count);
        bar_->setValue(0);
    }
    toolBar_->setEnabled(true);
    showLabels(0, 0, count);
    return {};
}

// The bar and labels keep their last values; only the tool bar is disabled.
void MoviePlayerView::close() {
    sound_->close();
    player_.close();
    toolBar_->setEnabled(false);
}

int MoviePlayerView::frameCount() const { return player_.reader().frameCount(); }

void MoviePlayerView::onFrame(const QImage& frame, qint64 position) {
    screen_->setPicture(frame);
    const int number = player_.frameNumber();
    {
        const QSignalBlocker block(bar_);
        // Blocked so that a frame arriving does not make onBarMoved seek back to that same frame.
        bar_->setValue(number);
    }
    showLabels(position, number, frameCount());
}

void MoviePlayerView::showMadeFrame(const QImage& frame, int frameNumber, int frameCount) {
    // The player is left alone and the bar keeps its place; the position label is emptied because
    // a made frame has no media time.
    screen_->setPicture(frame);
    showLabels(0, frameNumber, frameCount);
    positionLabel_->clear();
}

void MoviePlayerView::showLabels(qint64 position, int frameNumber, int frameCount) {
    positionLabel_->setText(ws_.LangText(108) + QStringLiteral(": ") + TimeText(position));
    frameLabel_->setText(ws_.LangText(55) + QString::asprintf(": %d/%d", frameNumber, frameCount));
}

void MoviePlayerView::applyLanguage() {
    // The labels are rebuilt from the player's own state, so after showMadeFrame this replaces the
    // made frame's number with the player's.
    showLabels(player_.position(), player_.frameNumber(), frameCount());
}

// The bar moves with playback; only a move while the player is paused seeks.
void MoviePlayerView::onBarMoved(int value) {
    // A drag during playback is ignored, and so is any move while no movie is open.
    if (player_.isPlaying() || !player_.isOpen())
        return;
    player_.seekFrame(value);
}

void MoviePlayerView::setRunGoing(bool going) {
    // Starting a run pauses the player and mutes the sound; ending it only unmutes, and the sound
    // returns at the next change to playing.
    runGoing_ = going;
    if (going)
        player_.pause();
    sound_->setMuted(going);
}

// The sound follows the picture; with sound playing, its clock leads.
void MoviePlayerView::followSound(bool playing) {
    // The sound clock takes over only when no run is going and the sound actually starts;
    // otherwise the sound is stopped and the player gets a null clock, leaving it on its own
    // timing.
    if (playing && !runGoing_ && sound_->play(player_.position()))
        player_.setClock([this] { return sound_->clock(); });
    else {
        sound_->stop();
        player_.setClock(nullptr);
    }
}

void MoviePlayerView::changeEvent(QEvent* event) {
    // A palette or style change repaints the glyphs so they follow the new button text colour; the
    // base handler still runs.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        paintGlyphs();
    QWidget::changeEvent(event);
}

// Dark glyphs on a light skin, light ones on a dark skin: the skin's button text colour.
void MoviePlayerView::paintGlyphs() {
    const QColor colour = palette().color(QPalette::ButtonText);
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setIcon(Glyph(kButtons[i].button, colour));
}

} // namespace quill::ui
