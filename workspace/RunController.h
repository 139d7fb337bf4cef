#pragma once
// Runs a run command on a worker thread, for a window that must go on painting, showing the
// progress and taking the Cancel click while the engine works.
//
// The controller lives on the thread that owns the workspace (the window's). start() claims the
// workspace there (Busy and KeepRunning set) and hands the command to the worker; the run reads
// the panel as it was at the start, because control changes made meanwhile are deferred
// (workspace/ApplyControl.h). The engine's progress calls reach the front end's Progress on the
// controller's thread through queued calls; pumpEvents does nothing on the worker, since the
// window's event loop is not blocked. When the command returns, the controller clears Busy on
// its own thread, applies the deferred control edits and emits finished(). While busy the window
// may read Busy, call cancel() and ShownPanel(); it touches nothing else of the workspace.
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "workspace/ApplyControl.h"
#include "workspace/RunProtocol.h"

namespace quill {

class RunController : public QObject {
    Q_OBJECT

  public:
    using Command = std::function<RunOutcome(Workspace&)>;

    explicit RunController(Workspace& ws, QObject* parent = nullptr);
    // Cancels a run still going and waits for it to end.
    ~RunController() override;

    // Starts `command` on the worker with `progress` (owned by the caller, which keeps it until
    // finished()) as its progress; false, and nothing happens, while a run is going.
    bool start(Command command, Progress* progress);
    bool busy() const { return running_; }
    // Asks the engine to stop at the end of its current row; the partial result is kept.
    void cancel();
    // For closing the window: cancels, waits for the run to end and finishes it at once.
    void cancelAndWait();

  signals:
    // The run has ended (Busy is cleared and the deferred edits applied): its outcome and the
    // controls that the deferred edits changed.
    void finished(const quill::RunOutcome& outcome, const quill::ChangedControls& changed);

  private:
    class Relay;
    void runOnWorker(const Command& command, quint64 id);
    void finish(quint64 id);

    Workspace& ws_;
    QThread thread_;
    QObject* workerContext_ = nullptr; // lives on thread_
    std::unique_ptr<Relay> relay_;
    bool running_ = false;
    quint64 runId_ = 0;
    // Handed from the worker to this thread.
    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<RunOutcome> outcome_;
};

} // namespace quill
