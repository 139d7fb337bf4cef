/*
 * Carries pen and key input from the crazy and the draw views into the Document. Each view's pen
 * signals are bound to that view's mode, and press, move and release call the document's crazy or
 * draw pen methods. In crazy mode a timer sends crazyPenTick every kPenInterval while the pen is
 * down. An application-wide event filter turns each key press and release in the window into one
 * penKeyDown or penKeyUp, and both views show the cursor the document returns. play replays a
 * StrokeScript through the same methods, with the script's Tick events in place of the timer.
 */
#include "ui/views/PenInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/views/DrawingView.h"

namespace quill::ui {

PenInput::PenInput(Document& doc, DrawingView& crazyView, DrawingView& drawView, QWidget& window)
    : QObject(&window), doc_(doc), crazyView_(crazyView), drawView_(drawView), window_(window) {
    timer_.setInterval(kPenInterval);
    connect(&timer_, &QTimer::timeout, &doc_, &Document::crazyPenTick);

    for (auto [view, mode] :
         {std::pair{&crazyView_, kCrazyMode}, std::pair{&drawView_, kDrawMode}}) {
        // The mode is captured by value, so each view's signals go to its own mode.
        connect(view, &DrawingView::penPressed, this, [this, m = mode](QPoint p) { press(m, p); });
        connect(view, &DrawingView::penMoved, this, [this, m = mode](QPoint p) { move(m, p); });
        connect(view, &DrawingView::penReleased, this, [this, m = mode] { release(m); });
    }
    // While the document is busy the timer stops, so no ticks arrive during a run, and both views
    // ignore the pen.
    connect(&doc_, &Document::busyChanged, this, [this](bool busy) {
        if (busy)
            timer_.stop();
        crazyView_.setInputEnabled(!busy);
        drawView_.setInputEnabled(!busy);
    });
    // The filter is installed on the application, so it sees key events before the focused control
    // in the window acts on them.
    qApp->installEventFilter(this);
}

void PenInput::press(int mode, QPoint p) {
    if (mode == kCrazyMode) {
        // The point is given by a move before the pen goes down, and the timer starts only after,
        // so the first tick already has a pen that is down.
        doc_.crazyPenMove(p);
        doc_.crazyPenDown(p);
        timer_.start();
    } else if (mode == kDrawMode) {
        doc_.drawPenDown(p);
        showCursor(PenCursor::Pencil);
    }
}

void PenInput::move(int mode, QPoint p) {
    if (mode == kCrazyMode)
        doc_.crazyPenMove(p);
    else if (mode == kDrawMode)
        doc_.drawPenMove(p);
}

void PenInput::release(int mode) {
    if (mode == kCrazyMode) {
        // The timer stops before crazyPenUp, so no tick arrives after the pen is up.
        timer_.stop();
        doc_.crazyPenUp();
        showCursor(PenCursor::Pencil);
    } else if (mode == kDrawMode) {
        doc_.drawPenUp();
    }
}

QString PenInput::play(const StrokeScript& script) {
    const int mode = doc_.artMode();
    // An error message is returned for a wrong tab or a running job; an empty string means the
    // script was played.
    if (mode != kCrazyMode && mode != kDrawMode)
        return QStringLiteral("pen events need the crazy or the draw tab");
    if (doc_.busy())
        return QStringLiteral("pen events cannot be played while a run is going");
    doc_.prepareDrawingView(mode);
    bool down = false;
    for (const StrokeEvent& event : script.events) {
        switch (event.kind) {
        case StrokeEvent::Kind::Press:
            // A press that carries modifiers first reports them as a key down with no key of its
            // own, so the document sees them held during the press.
            if (event.modifiers != 0)
                keyDown(PenKey::Other, event.modifiers);
            press(mode, event.point);
            // The timer that press started is stopped at once: during replay, only the script's
            // Tick events drive ticks, not real time.
            timer_.stop();
            down = true;
            break;
        case StrokeEvent::Kind::Move:
            move(mode, event.point);
            break;
        case StrokeEvent::Kind::Tick:
            // In the draw mode Tick events are ignored.
            for (int i = 0; i < event.count && mode == kCrazyMode; ++i)
                tick();
            break;
        case StrokeEvent::Kind::Key:
            keyDown(event.key, event.modifiers);
            break;
        case StrokeEvent::Kind::KeyUp:
            keyUp();
            break;
        case StrokeEvent::Kind::Release:
            release(mode);
            down = false;
            break;
        }
    }
    // A script that ends with the pen down is released, so the document is not left in the middle
    // of a stroke.
    if (down)
        release(mode);
    return {};
}

PenKey PenInput::KeyOf(int qtKey) {
    // Only PageUp, PageDown and Z are told apart; every other key is Other.
    switch (qtKey) {
    case Qt::Key_PageUp:
        return PenKey::PageUp;
    case Qt::Key_PageDown:
        return PenKey::PageDown;
    case Qt::Key_Z:
        return PenKey::Z;
    default:
        return PenKey::Other;
    }
}

int PenInput::ModifiersOf(Qt::KeyboardModifiers modifiers) {
    int set = 0;
    if (modifiers & Qt::ShiftModifier)
        set |= kPenShift;
    if (modifiers & Qt::ControlModifier)
        set |= kPenCtrl;
    if (modifiers & Qt::AltModifier)
        set |= kPenAlt;
    if (modifiers & Qt::MetaModifier)
        set |= kPenMeta;
    return set;
}

void PenInput::keyDown(PenKey key, int modifiers) { showCursor(doc_.penKeyDown(key, modifiers)); }

void PenInput::keyUp() {
    // penKeyUp is called on any tab, but the cursor changes only on the crazy or the draw tab.
    const PenCursor cursor = doc_.penKeyUp();
    const int mode = doc_.artMode();
    if (mode == kCrazyMode || mode == kDrawMode)
        showCursor(cursor);
}

// Each key event once, where it is delivered first (the focused control, or the window when
// nothing in it has the focus), before that control acts on it; it is passed on unchanged. A key
// the control leaves goes on to its parents as the same event, which is not a new key.
bool PenInput::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The filter returns false on every path, so it never consumes an event.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys for widgets in other windows are not counted.
    if (!widget || widget->window() != &window_)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const SeenKey seen{event, type, key->key(), key->timestamp()};
    // A key a child left unhandled comes back here at its parent with the same event, type, key
    // and timestamp; it is skipped because the earlier receiver lies inside this widget.
    if (seen == seen_ && seenAt_ && widget->isAncestorOf(seenAt_))
        return false;
    seen_ = seen;
    seenAt_ = widget;
    if (type == QEvent::KeyPress && widget == signEdit_)
        doc_.signEditKeyDown();
    if (type == QEvent::KeyPress) {
        // A modifier key pressed is held from now on, whatever state the platform reported.
        int modifiers = ModifiersOf(key->modifiers());
        // For example, pressing Shift while the platform reports no modifiers still sends
        // kPenShift.
        if (key->key() == Qt::Key_Shift)
            modifiers |= kPenShift;
        else if (key->key() == Qt::Key_Control)
            modifiers |= kPenCtrl;
        keyDown(KeyOf(key->key()), modifiers);
    }
    else
        keyUp();
    return false;
}

void PenInput::showCursor(PenCursor cursor) {
    crazyView_.setPenCursor(cursor);
    // The draw view is never given the IBeam; it shows the Pencil instead.
    drawView_.setPenCursor(cursor == PenCursor::IBeam ? PenCursor::Pencil : cursor);
}

} // namespace quill::ui
