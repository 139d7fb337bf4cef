#pragma once
// The command line's progress: a bar on stderr when stderr is a terminal, nothing otherwise.
// It also hands a Ctrl+C pressed before the run took the workspace on to the run.
#include <QElapsedTimer>
#include <atomic>

#include "workspace/Progress.h"

namespace quill::cli {

class TerminalProgress : public Progress {
  public:
    // `keepRunning`: the run's KeepRunning, cleared when Ctrl+C has been pressed.
    explicit TerminalProgress(bool enabled, std::atomic<bool>* keepRunning = nullptr);
    void open(const QString& title, int max) override;
    void close() override;
    void setText(const QString& text) override;
    void setMax(int max) override;
    void setValue(int value) override;
    void pumpEvents() override;

  private:
    void passOnCancel();
    void draw(bool force);
    bool enabled_;
    std::atomic<bool>* keepRunning_;
    bool shown_ = false;
    QString title_, text_;
    int max_ = 0, value_ = 0;
    QElapsedTimer sinceDraw_;
};

} // namespace quill::cli
