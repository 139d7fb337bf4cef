#include "workspace/RunController.h"

#include "workspace/Messages.h"

namespace quill {

// The progress the engine sees on the worker: every call is queued to the controller's thread
// and made there on the front end's progress.
class RunController::Relay : public Progress {
  public:
    Relay(RunController& owner, Progress& target, quint64 id)
        : owner_(&owner), target_(&target), id_(id) {}
    void open(const QString& title, int max) override {
        post([title, max](Progress* target) { target->open(title, max); });
    }
    void close() override {
        post([](Progress* target) { target->close(); });
    }
    void setText(const QString& text) override {
        post([text](Progress* target) { target->setText(text); });
    }
    void setMax(int max) override {
        post([max](Progress* target) { target->setMax(max); });
    }
    void setValue(int value) override {
        // Engines report after every row; an unchanged value is not worth an event.
        if (value == lastValue_)
            return;
        lastValue_ = value;
        post([value](Progress* target) { target->setValue(value); });
    }
    void pumpEvents() override {}

  private:
    template <typename F> void post(F call) {
        // The call runs on the controller's thread unless the run has been finished there
        // already (after cancelAndWait), when this relay and the front end's progress may be
        // gone: it captures nothing of them but the pointers it checks first.
        QMetaObject::invokeMethod(
            owner_,
            [owner = owner_, target = target_, id = id_, call] {
                if (owner->running_ && owner->runId_ == id)
                    call(target);
            },
            Qt::QueuedConnection);
    }
    RunController* owner_;
    Progress* target_;
    quint64 id_;
    int lastValue_ = -1;
};

RunController::RunController(Workspace& ws, QObject* parent) : QObject(parent), ws_(ws) {
    thread_.setObjectName(QStringLiteral("quillomat run"));
    workerContext_ = new QObject;
    workerContext_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, workerContext_, &QObject::deleteLater);
    // One thread for the program's life: its glyph cache is kept from run to run.
    thread_.start();
}

RunController::~RunController() {
    cancelAndWait();
    thread_.quit();
    thread_.wait();
}

bool RunController::start(Command command, Progress* progress) {
    if (running_ || ws_.Busy)
        return false;
    running_ = true;
    ++runId_;
    relay_ = progress ? std::make_unique<Relay>(*this, *progress, runId_) : nullptr;
    ws_.setProgress(relay_.get());
    // Claimed here, so that the window sees Busy at once and a Cancel pressed before the worker
    // starts is not lost.
    ws_.Busy = true;
    ws_.KeepRunning = true;
    ws_.RunPreclaimed = true;
    {
        const std::lock_guard lock(mutex_);
        outcome_.reset();
    }
    const quint64 id = runId_;
    QMetaObject::invokeMethod(
        workerContext_, [this, command = std::move(command), id] { runOnWorker(command, id); },
        Qt::QueuedConnection);
    return true;
}

void RunController::runOnWorker(const Command& command, quint64 id) {
    RunOutcome outcome;
    try {
        outcome = command(ws_);
    } catch (const std::exception& e) {
        outcome.started = true;
        outcome.error = ws_.LangText(kMsgRunStopped).arg(QString::fromStdString(e.what()));
    } catch (...) {
        outcome.started = true;
        outcome.error = ws_.LangText(kMsgRunStoppedUnknown);
    }
    // A command that returned before claiming the workspace leaves the claim unused.
    ws_.RunPreclaimed = false;
    {
        const std::lock_guard lock(mutex_);
        outcome_ = outcome;
    }
    done_.notify_all();
    QMetaObject::invokeMethod(
        this, [this, id] { finish(id); }, Qt::QueuedConnection);
}

void RunController::cancel() {
    if (running_)
        ws_.KeepRunning = false;
}

void RunController::cancelAndWait() {
    if (!running_)
        return;
    cancel();
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return outcome_.has_value(); });
    }
    finish(runId_);
}

void RunController::finish(quint64 id) {
    if (!running_ || id != runId_)
        return; // finished already by cancelAndWait
    RunOutcome outcome;
    {
        const std::lock_guard lock(mutex_);
        outcome = outcome_.value_or(RunOutcome{});
    }
    ws_.setProgress(nullptr);
    relay_.reset();
    ws_.Busy = false;
    running_ = false;
    const ChangedControls changed = ApplyDeferredEdits(ws_);
    emit finished(outcome, changed);
}

} // namespace quill
