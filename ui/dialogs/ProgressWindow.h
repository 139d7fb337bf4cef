#pragma once
// The window a run reports to: the run's title, a status line, the bar and a Cancel button. It
// lives on the main window's thread; a run on the run thread reaches it through queued calls,
// so pumpEvents has nothing to do here. One window serves every run: open() shows it again.
// The window is a child of `parent` and may go with it first; every call then does nothing.
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include "workspace/Progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace quill {
class Workspace;
}

namespace quill::ui {

class ProgressWindow : public Progress {
  public:
    // `onCancel` asks the run to stop (the main window gives Document::cancelRun).
    ProgressWindow(const Workspace& ws, QWidget* parent, std::function<void()> onCancel);
    ~ProgressWindow() override;

    // The caption, the Cancel button and the words before the remaining time, in the language
    // of `ws` (again after a language change).
    void applyLanguage(const Workspace& ws);

    void open(const QString& title, int max) override;
    void close() override;
    void setText(const QString& text) override;
    void setMax(int max) override;
    void setValue(int value) override;

    // The status line of a movie run: the remaining time from the frames made so far.
    void setRemaining(int firstFrame, int lastFrame, int currentFrame, const QDateTime& runStart,
                      const QDateTime& now);

    // The Cancel button's action: the run is asked to stop and the window goes at once; the
    // run's last calls still arrive and change only the hidden labels.
    void cancel();

    QDialog* window() const { return window_; }

  private:
    QPointer<QDialog> window_;
    QLabel* title_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString remainingLabel_;
    std::function<void()> onCancel_;
};

} // namespace quill::ui
