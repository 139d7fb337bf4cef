#pragma once
// FX data points: a text file of points (number, frame, font size, angle, four times the
// chaoticness) that change the font size, the glyph angle and the chaoticness over the frames
// of a movie by linear interpolation.
#include <QString>

#include "workspace/Workspace.h"

namespace quill {

// Reads the FX file into FXLines, FXTable and FXCount and remembers it as FXFileName.
// Lines hold up to six comma-separated fields (more are ignored); a line with fewer than five
// takes the missing ones from the line before; the first line's frame is taken as 0 and the
// first line needs all five fields. Blank lines are skipped. On an error the points before the
// bad line stay loaded and the message names the file, the line and the field.
QString LoadFXfile(Workspace& ws, const QString& fileName);

// Sets FontSize, GlyphAngle, Chaoticness and the size of WorkFont for the frame
// video.VideoBar from the FX points.
void ApplyFXPoint(Workspace& ws);

} // namespace quill
