#pragma once
// The command line's progress: a bar on stderr when stderr is a terminal, nothing otherwise.
#include <QElapsedTimer>

#include "workspace/Progress.h"

namespace quill::cli {

class TerminalProgress : public Progress {
  public:
    explicit TerminalProgress(bool enabled);
    void open(const QString& title, int max) override;
    void close() override;
    void setText(const QString& text) override;
    void setMax(int max) override;
    void setValue(int value) override;

  private:
    void draw(bool force);
    bool enabled_;
    bool shown_ = false;
    QString title_, text_;
    int max_ = 0, value_ = 0;
    QElapsedTimer sinceDraw_;
};

} // namespace quill::cli
