#pragma once
// One frame of a video run: the FX points set the values for the frame, the frame becomes the
// sample, the text mosaic (rows or circles, Blend finishing) or the ASCII engine (characters
// or blocks) draws the target, which the run then appends to the movie being written.
#include <QImage>

#include "workspace/Workspace.h"

namespace quill {

// What stays from frame to frame: the font measurements are redone only when the font
// changes, which gives the same result as measuring for every frame.
struct FramePipelineCache {
    GlyphFont marginsFont;
    bool marginsValid = false;
    GlyphFont charSetFont;
    bool charSetValid = false;
};

// Works on one frame while VideoState is 1 (does nothing otherwise). Sets VideoState to 2 when
// the frame number video.VideoBar is past LastFrame or the user cancelled; that frame is still
// made. The frame is drawn into TargetBmp, which VideoViewFrame then shares.
void ProcessVideoFrame(Workspace& ws, const QImage& frame, FramePipelineCache& cache);

} // namespace quill
