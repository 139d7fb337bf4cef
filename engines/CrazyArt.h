#pragma once
// Crazy art: characters painted onto the painting layer of the crazy view, one at a time at
// CrazyPoint (the pen of the drawing view calls PaintCrazyGlyph on every tick), or over a
// jittered grid of the whole picture by the automation.
#include <QRect>

#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

// Saturation and value 0..99 of a colour, each channel first scaled to Round(c / 255 * 99).
struct CrazyHSV {
    int s = 0;
    int v = 0;
};
CrazyHSV CrazyHSVOf(Color32 c);
// The colour of an HSV box: hue 0..359, saturation and value 0..99.
TColor HSVBoxColor(int hue, int sat, int val);

// Paints one character at CrazyPoint onto the crazy view's current layer (or writes one step of
// WordEdit's text when PenMode is not 0). Does nothing unless CrazyMouseDown is set. The colour
// source is ProcessView.
void PaintCrazyGlyph(Workspace& ws);
// One step of writing WordEdit's text along the pen path; the canvas font is prepared.
void PaintCrazyWordStep(Workspace& ws, Raster& canvas);

// The grid of the automation: Cols x Rows cells of StepX x StepY pixels (counts at least 1).
struct CrazyGrid {
    int cols = 1, rows = 1, stepX = 1, stepY = 1;
};
CrazyGrid CrazyAutomationGrid(int width, int height, int fontSize, int amount);
// The automation over the whole picture: one character at each jittered grid point whose
// colour passes the luminance and saturation limits.
void RunCrazyAutomation(Workspace& ws);

// Applies the effect base chosen in FilterBox with IntensityBar to a picture.
void ApplyEffectBase(const Panel& panel, QImage& picture);

// The run command of the Crazy tab.
RunOutcome StartCrazyArt(Workspace& ws);

// Where the HSV box hides the colours that the automation leaves unpainted: two rectangles in
// the box's 60 x 60 saturation-value square (an empty rectangle hides nothing).
struct LimitOverlay {
    QRect HSVImg_1, HSVImg_2;
    QString LumLimitLbl, SatLimitLbl;
};
LimitOverlay SatLumHideImage(const Workspace& ws);

} // namespace quill
