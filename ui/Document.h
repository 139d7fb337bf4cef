#pragma once
// The window's one document: it owns the workspace and the run thread and announces what changed
// (controls, source, result, busy), so that widgets read from it and change it only through it.
#include <QObject>
#include <functional>

#include "workspace/ApplyControl.h"
#include "workspace/RunController.h"
#include "workspace/Workspace.h"

namespace quill::ui {

class Document : public QObject {
    Q_OBJECT

  public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    Workspace& ws() { return ws_; }
    const Workspace& ws() const { return ws_; }
    // The panel as the controls show it (during a run: with the edits made since it began).
    const Panel& shown() const { return ShownPanel(ws_); }
    bool busy() const { return runs_.busy(); }

    // Changes a control as the user would; announces every control that changed.
    ChangedControls setControl(const ControlSpec& spec, int value);
    ChangedControls setControl(int Panel::*member, int value) {
        return setControl(ControlOf(member), value);
    }
    bool setText(QString Panel::*member, const QString& text);
    // Sets a control as the window's own code sets a widget, without the side effects a user's
    // change has (the match box put back to its first item after a run leaves the row pitch
    // alone). Ignored during a run.
    void setControlQuietly(int Panel::*member, int value);

    // Starts a run command on the run thread with `progress` (kept by the caller until
    // runFinished); false, and nothing happens, while a run is going.
    bool startRun(RunController::Command command, Progress* progress);
    void cancelRun() { runs_.cancel(); }
    // For closing: cancels a run still going and waits for it to end.
    void cancelAndWait() { runs_.cancelAndWait(); }

    // Announcements for changes made directly on the workspace by the window's own commands.
    void announceSource() { emit sourceChanged(); }
    void announceResult() { emit resultChanged(); }

  signals:
    void controlsChanged(const quill::ChangedControls& changed);
    void textChanged(); // a text control (QuickEdit, CharEdit, ...) changed
    void sourceChanged();
    void resultChanged();
    void busyChanged(bool busy);
    void runFinished(const quill::RunOutcome& outcome);

  private:
    Workspace ws_;
    RunController runs_;
};

} // namespace quill::ui
