#pragma once
// The protocol every run command follows: ignore a start while Busy, set Busy, empty the placed
// glyphs, open the progress with the mode's title and first status, run the mode's body (its
// parameters, engine, result and scratch file), close the progress, ReleaseMemory, clear Busy.
// Busy is cleared by a guard, so a body that throws still leaves the program usable.
#include <QString>
#include <functional>
#include <stdexcept>

#include "workspace/Workspace.h"

namespace quill {

// Thrown by a run body that refuses to start (no source text, no picture); the message names
// the file and the problem.
class RunRefused : public std::runtime_error {
  public:
    explicit RunRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct RunSpec {
    QString title;           // progress title
    QString firstStatus;     // first status line; "..." is appended
    bool resetPlaced = true; // the crazy mode keeps its glyphs over strokes
};

struct RunOutcome {
    bool started = false;   // false: a run was already going and this start was ignored
    bool cancelled = false; // the user cancelled; the partial result was still kept
    QString error;          // a refusal or a failure; empty when the run completed
    bool refused = false;   // `error` says why the run could not start (no picture, no text)
    bool ok() const { return started && error.isEmpty(); }
};

// The workspace claimed for one run: granted unless a run holds it already. A run started on the
// calling thread sets Busy and KeepRunning here and clears Busy when the claim ends, however the
// run ends. A run that the run controller handed to its worker finds the workspace claimed for
// it; the controller clears Busy on its own thread once the worker is done with the workspace.
class RunClaim {
  public:
    explicit RunClaim(Workspace& ws);
    ~RunClaim();
    bool granted() const { return granted_; }
    RunClaim(const RunClaim&) = delete;
    RunClaim& operator=(const RunClaim&) = delete;

  private:
    Workspace& ws_;
    bool granted_ = false;
    bool owns_ = false;
};

RunOutcome RunCommand(Workspace& ws, const RunSpec& spec, const std::function<void()>& body);

} // namespace quill
