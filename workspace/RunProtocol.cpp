/*
 * Claims the workspace for one run and wraps a mode's body in a fixed sequence. The progress is
 * opened and closed, every exception becomes outcome text, cancellation is read from KeepRunning,
 * and memory is released.
 */
#include "workspace/RunProtocol.h"

#include "workspace/Messages.h"

#include <new>
#include <utility>

namespace quill {

RunClaim::RunClaim(Workspace& ws) : ws_(ws) {
    // The preclaim is consumed, so the next claim is judged by Busy again. Such a claim leaves
    // owns_ false, and Busy stays set for the controller to clear.
    if (std::exchange(ws.RunPreclaimed, false)) {
        granted_ = true;
        return;
    }
    if (ws.Busy)
        return; // a second start during a run is ignored
    granted_ = owns_ = true;
    ws.Busy = true;
    ws.KeepRunning = true;
}

RunClaim::~RunClaim() {
    if (owns_)
        ws_.Busy = false;
}

RunOutcome RunCommand(Workspace& ws, const RunSpec& spec, const std::function<void()>& body) {
    RunOutcome outcome;
    const RunClaim claim(ws);
    if (!claim.granted())
        return outcome;
    outcome.started = true;
    if (spec.resetPlaced)
        ws.PlacedCount = 0;
    ws.progress->open(spec.title, 0);
    ws.progress->setText(spec.firstStatus + "...");
    ws.progress->pumpEvents();
    try {
        body();
    } catch (const RunRefused& e) {
        outcome.error = QString::fromStdString(e.what());
        outcome.refused = true;
    } catch (const std::bad_alloc&) {
        outcome.error = ws.LangText(kMsgOutOfMemory);
    } catch (const std::exception& e) {
        outcome.error = ws.LangText(kMsgRunStopped).arg(QString::fromStdString(e.what()));
    } catch (...) {
        outcome.error = ws.LangText(kMsgRunStoppedUnknown);
    }
    ws.progress->close();
    // This is read after the body, so a cancel can be reported together with an error recorded in
    // the same run.
    outcome.cancelled = !ws.KeepRunning;
    ws.ReleaseMemory();
    return outcome;
}

} // namespace quill
