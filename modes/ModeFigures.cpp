/*
 * Estimates a mode's result size in megabytes from its size bar.
 */
#include "modes/ModeFigures.h"

namespace quill {

float EstimatedSizeMB(int artMode, const Panel& panel, QSize source) {
    const int bar = artMode == kMosaicMode  ? panel.SizeBar
                    : artMode == kASCIIMode ? panel.SizeBar2
                                            : panel.SizeBar3;
    // Bar 4 gives s = 2, so a 1024 x 1024 source gives 2 * 2 * 3 = 12 MB.
    const float s = float(bar) / 2;
    return s * (float(source.width()) * s / 1024) * float(source.height()) / 1024 * 3;
}

} // namespace quill
