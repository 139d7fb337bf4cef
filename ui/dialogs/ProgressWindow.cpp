/*
 * Puts the run's progress reporting on a dialog created in the constructor. The dialog's Escape
 * and close requests and the Cancel button all go through cancel(), which calls the run's stop
 * callback and hides the dialog. The dialog is held by a QPointer, so once its parent has
 * destroyed it, every method finds it null and does nothing.
 */
#include "ui/dialogs/ProgressWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "modes/ArtModes.h"
#include "workspace/Workspace.h"

namespace quill::ui {

namespace {
// The window has no close box; Escape and the window manager's close act as the Cancel button,
// never as a way to hide the window while the run goes on.
class Window : public QDialog {
  public:
    Window(QWidget* parent, std::function<void()> cancel)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          cancel_(std::move(cancel)) {}
    void reject() override { cancel_(); }

  protected:
    // Ignoring the event keeps the dialog from closing by itself; the callback then hides it after
    // the run is told to stop.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        cancel_();
    }

  private:
    std::function<void()> cancel_;
};
} // namespace

ProgressWindow::ProgressWindow(const Workspace& ws, QWidget* parent, std::function<void()> onCancel)
    : onCancel_(std::move(onCancel)) {
    // The lambda captures this; the destructor deletes the dialog, so the lambda cannot run once
    // this object is gone.
    auto* window = new Window(parent, [this] { cancel(); });
    window_ = window;
    window->setObjectName(QStringLiteral("ProgressWindow"));
    window->setModal(false);
    title_ = new QLabel(window);
    title_->setObjectName(QStringLiteral("ProgressTitleLbl"));
    status_ = new QLabel(window);
    status_->setObjectName(QStringLiteral("ProgressStatusLbl"));
    bar_ = new QProgressBar(window);
    bar_->setObjectName(QStringLiteral("ProgressGauge"));
    bar_->setTextVisible(false);
    // A 0..0 range shows a busy bar until open or setMax gives a maximum.
    bar_->setRange(0, 0);
    cancel_ = new QPushButton(window);
    cancel_->setObjectName(QStringLiteral("ProgressCancelBtn"));
    cancel_->setAutoDefault(false);
    // The dialog is the connection's context, so the connection ends when the dialog goes.
    QObject::connect(cancel_, &QPushButton::clicked, window, [this] { cancel(); });

    auto* grid = new QGridLayout(window);
    grid->addWidget(title_, 0, 0);
    grid->addWidget(cancel_, 0, 1);
    grid->addWidget(bar_, 1, 0, 1, 2);
    grid->addWidget(status_, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    window->setMinimumWidth(450);
    applyLanguage(ws);
}

// If the parent has already deleted the dialog, data() is null and the delete does nothing.
ProgressWindow::~ProgressWindow() { delete window_.data(); }

void ProgressWindow::applyLanguage(const Workspace& ws) {
    if (!window_)
        return;
    window_->setWindowTitle(ws.LangText(272));
    cancel_->setText(ws.LangText(270));
    remainingLabel_ = ws.LangText(242);
}

void ProgressWindow::open(const QString& title, int max) {
    if (!window_)
        return;
    title_->setText(title);
    status_->clear();
    setMax(max);
    bar_->setValue(0);
    window_->show();
}

void ProgressWindow::close() {
    if (window_)
        window_->hide();
}

void ProgressWindow::setText(const QString& text) {
    if (window_)
        status_->setText(text);
}

void ProgressWindow::setMax(int max) {
    // A maximum of 0 (the run has not measured its work yet) shows the busy bar.
    if (window_)
        bar_->setRange(0, std::max(0, max));
}

void ProgressWindow::setValue(int value) {
    if (window_)
        bar_->setValue(value);
}

void ProgressWindow::setRemaining(int firstFrame, int lastFrame, int currentFrame,
                                  const QDateTime& runStart, const QDateTime& now) {
    setText(
        MovieRemainingTime(remainingLabel_, firstFrame, lastFrame, currentFrame, runStart, now));
}

// onCancel_ may be empty, in which case the dialog only hides.
void ProgressWindow::cancel() {
    if (onCancel_)
        onCancel_();
    if (window_)
        window_->hide();
}

} // namespace quill::ui
