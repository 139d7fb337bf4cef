#pragma once
// The size of a result: the source picture times a size multiplier in half steps, within what
// the program makes.
#include <QSize>

#include "workspace/Workspace.h"

namespace quill {

constexpr qint64 kMaxOutputPixels = 400LL * 1000 * 1000;

// Throws RunRefused when no source picture is open.
void RequireSourcePicture(const Workspace& ws);
// Round(sizeMultiplier / 2 x source width) x Round(sizeMultiplier / 2 x source height). Throws
// RunRefused when there is no source picture.
QSize OutputSize(const Workspace& ws, int sizeMultiplier);
// The same for a raster about to be made: also throws RunRefused when it would pass
// kMaxOutputPixels.
QSize RequireOutputSize(const Workspace& ws, int sizeMultiplier);

} // namespace quill
