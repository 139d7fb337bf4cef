#pragma once
// The end of a run command: its untextured result handed to the workspace's scratch store.
#include "workspace/RunProtocol.h"
#include "workspace/ScratchStore.h"

namespace quill {

// A run whose result could not be kept for the later steps still shows that result; the message
// comes with its outcome, unless the run already failed for another reason.
inline RunOutcome WithScratchError(RunOutcome outcome, const QString& scratchError) {
    if (outcome.error.isEmpty())
        outcome.error = scratchError;
    return outcome;
}

} // namespace quill
