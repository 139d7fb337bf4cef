#pragma once
// What a running engine reports to: the GUI's progress window or the command line's bar.
// Engines call setMax/setValue/setText, poll Workspace::KeepRunning once per row (or per point,
// per frame) and let pending events be processed once per row through pumpEvents.
#include <QString>

namespace quill {

class Progress {
  public:
    virtual ~Progress() = default;
    virtual void open(const QString& title, int max) { (void)title, (void)max; }
    virtual void close() {}
    virtual void setText(const QString& text) { (void)text; }
    virtual void setMax(int max) { (void)max; }
    virtual void setValue(int value) { (void)value; }
    virtual void pumpEvents() {}
};

} // namespace quill
