#include "workspace/RunProtocol.h"

#include <new>

namespace quill {

RunOutcome RunCommand(Workspace& ws, const RunSpec& spec, const std::function<void()>& body) {
    RunOutcome outcome;
    if (ws.Busy)
        return outcome; // a second start during a run is ignored
    outcome.started = true;
    BusyGuard guard(ws);
    if (spec.resetPlaced)
        ws.PlacedCount = 0;
    ws.KeepRunning = true;
    ws.progress->open(spec.title, 0);
    ws.progress->setText(spec.firstStatus + "...");
    ws.progress->pumpEvents();
    try {
        body();
    } catch (const RunRefused& e) {
        outcome.error = QString::fromStdString(e.what());
    } catch (const std::bad_alloc&) {
        outcome.error = QStringLiteral("not enough memory for this run; try a smaller size");
    } catch (const std::exception& e) {
        outcome.error = QStringLiteral("the run stopped: %1").arg(QString::fromStdString(e.what()));
    } catch (...) {
        outcome.error = QStringLiteral("the run stopped on an unexpected error");
    }
    ws.progress->close();
    outcome.cancelled = !ws.KeepRunning;
    ws.ReleaseMemory();
    return outcome;
}

} // namespace quill
