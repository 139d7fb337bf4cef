#pragma once
// The text mosaic: coloured characters of the source text laid row by row over the picture.
#include "workspace/OutputSize.h"
#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

// The run command of the Mosaic tab: one text mosaic (or circular mosaic) from the Panel.
RunOutcome StartTextMosaic(Workspace& ws);
// Loads the source text, copies the parameters into the workspace and prepares TargetBmp and
// SampleBmp. Throws RunRefused, before changing any raster, when there is no picture, no usable
// text line, or the output would be too large.
void ReadBasicTextData(Workspace& ws);
// The engine. Reads FontSize, LineDistance, Chaoticness and GlyphAngle from the workspace;
// `target` carries the font to draw with, `sample` is the picture at the target's size.
void RunTextMosaic(Workspace& ws, Raster& target, Raster& sample);

// Loads the text as a run does: QuickText when QuickBox is checked, else the text file.
// Returns an error text or "".
[[nodiscard]] QString LoadRunText(Workspace& ws);

// Presses one of the three style buttons and releases the others.
void SetEngineType(Workspace& ws, MosaicStyle style);

} // namespace quill
