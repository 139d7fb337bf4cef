#pragma once
// How the mosaic engines (rows and circles) size a character by the match mode, in the
// precision these sizes are defined in: the Dynamics scale DynamicBar / 20 + 1 in double
// precision, the luminance factor computed in double and kept in single precision, rounded once.
// Sizes at exact halves depend on it.
#include "raster/Rounding.h"

namespace quill {

inline double MosaicDynamics(int dynamicBar) { return dynamicBar / 20.0 + 1; }

// (2 - Lum / 170) * (DynamicBar / 20 + 1): 2.0 for black down to 0.5 for white, times 1.0..1.5.
inline float LuminanceFactor(int luminance, int dynamicBar) {
    return float((2 - luminance / 170.0) * MosaicDynamics(dynamicBar));
}

// The Dynamic match mode: the size DynamicGlyphSize found, scaled by the Dynamics.
inline int DynamicModeSize(int glyphSize, int dynamicBar) {
    return int(Round(glyphSize * MosaicDynamics(dynamicBar)));
}

} // namespace quill
