#pragma once
// Word art: whole lines of the source text placed at the dark points of a grid over the
// picture, larger where darker, each chosen to span the dark run beside it.
#include <QImage>

#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

// The run command of the Word tab. Loads the source text first and refuses a text whose
// TextLastIndex is below 64.
RunOutcome StartWordArt(Workspace& ws);
// Copies the word parameters into the workspace and prepares TargetBmp and Label2.
void ReadBasicWordData(Workspace& ws);
// The engine: draws onto TargetBmp and records the placed glyphs.
void RunWordArt(Workspace& ws);

// The picture that decides where words go: grey, contrast by `contrast` percent, and every
// pixel whose channels all lie in 255 - threshold..255 white. The Word tab's preview shows it
// for ThumbView.
QImage WordArtMask(const QImage& picture, int contrast, int threshold);
QImage WordArtPreview(const Workspace& ws);

// Dark mask pixels (grey below limit) to the right of (x, y) on row y and half an M height
// below, stopping at the edge or past 20 M heights of the mask's font.
int CountDarkRun(const Raster& mask, int x, int y, int limit);
// A text line, in the order of lengths, whose width in TargetBmp's font is about `width`.
QString PickWord(const Workspace& ws, int width);

} // namespace quill
