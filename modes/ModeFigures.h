#pragma once
// Figures that follow from a mode's controls alone, shared by the panel (which shows them) and
// the self-test (which keeps its runs below a size with them).
#include <QSize>

#include "workspace/Workspace.h"

namespace quill {

// The size in megabytes (1024 x 1024 bytes) of a 24-bit picture of `source` scaled by the size
// multiplier of `artMode` (the mosaic's, the ASCII art's, else the word art's).
float EstimatedSizeMB(int artMode, const Panel& panel, QSize source);

} // namespace quill
