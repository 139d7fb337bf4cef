#pragma once
// FX data points (number, frame, font size, angle, four times the chaoticness) change the font
// size, the glyph angle and the chaoticness over the frames of a movie by linear interpolation.
// The points come from an FX file (persist/FXFile.h) into video.FXTable.
#include "workspace/Workspace.h"

namespace quill {

// Sets FontSize, GlyphAngle, Chaoticness and the size of WorkFont for the frame
// video.VideoBar from the FX points.
void ApplyFXPoint(Workspace& ws);

} // namespace quill
