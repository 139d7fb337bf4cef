#pragma once
// The pen of the two drawing views: presses, moves and releases on the views go to the
// document, the crazy pen's 20 ms timer paints while a button is held, and the keys that switch
// the pen (Shift, Ctrl+Shift, Page Up/Down, Ctrl+Z) are seen anywhere in the window before the
// control that has the focus, which still gets them. The views show the cursor of the pen's mode.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "modes/StrokeScript.h"
#include "ui/Document.h"

class QKeyEvent;
class QLineEdit;

namespace quill::ui {

class DrawingView;

class PenInput : public QObject {
    Q_OBJECT

  public:
    static constexpr int kPenInterval = 20; // ms between two characters of a held pen

    PenInput(Document& doc, DrawingView& crazyView, DrawingView& drawView, QWidget& window);

    // The keys of a key event as the pen knows them.
    static PenKey KeyOf(int qtKey);
    static int ModifiersOf(Qt::KeyboardModifiers modifiers);

    // The pen on the view of `mode` (kCrazyMode or kDrawMode), at picture points: what the
    // views' mouse events do, and what a script of pen events plays.
    void press(int mode, QPoint p);
    void move(int mode, QPoint p);
    void release(int mode);
    // One tick of the crazy pen's timer, called directly.
    void tick() { doc_.crazyPenTick(); }
    // Plays pen events on the view of the tab shown, ticks called directly (the timer adds
    // none); a pen still down at the end is released. "" or why nothing was played.
    QString play(const StrokeScript& script);
    // A key pressed or released in the window (also what the event filter calls).
    void keyDown(PenKey key, int modifiers);
    void keyUp();
    bool penTimerActive() const { return timer_.isActive(); }
    // The sign-set edit of the Draw tab, whose text is put right at each key pressed in it.
    void setSignEdit(QLineEdit* edit) { signEdit_ = edit; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showCursor(PenCursor cursor);

    Document& doc_;
    DrawingView& crazyView_;
    DrawingView& drawView_;
    QWidget& window_;
    QLineEdit* signEdit_ = nullptr;
    // The key event seen last and where: its way up to the parents is not seen again.
    struct SeenKey {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 timestamp = 0;
        bool operator==(const SeenKey&) const = default;
    };
    SeenKey seen_;
    QPointer<QWidget> seenAt_;
    QTimer timer_;
};

} // namespace quill::ui
