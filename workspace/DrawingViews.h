#pragma once
// The layers of the two drawing views: setting them up for a new picture, the crazy view's
// Clear, and the character grid of the draw view.
#include <QRect>

#include "workspace/Workspace.h"

namespace quill {

constexpr int kPaintingLayer = 1;    // crazy view: the layer that painting goes to
constexpr int kDrawPictureLayer = 1; // draw view layers
constexpr int kDrawGridLayer = 2;
constexpr int kDrawTextLayer = 3;
constexpr int kDrawLinesLayer = 4;

// Puts the source picture (opaque) into layer 0 of the crazy view and layer 1 of the draw view
// and rebuilds both views' other layers, as opening a picture does.
void ResetDrawingViews(Workspace& ws);
// The same for one view only (the command line needs only the view of its mode).
void ResetCrazyView(Workspace& ws);
void ResetDrawView(Workspace& ws);
// The crazy view for automation runs where no window shows it (the command line): the painting
// layer alone, layer 0 with the source's size but no pixels, and no undo snapshots, each of
// which would be another picture of the full size. A cancel (KeepRunning cleared) stops the
// filling of the painting, which is then not to be used.
void SetUpCrazyViewForAutomation(Workspace& ws);

// Crazy view: layer 1 is made afresh, filled with BackgroundColor, current, with the opacity
// 255 - TransBar. With `keepRunning`, clearing it stops the filling (the painting is then not
// to be used).
void UpdateCrazyImgEn(Workspace& ws, const std::atomic<bool>* keepRunning = nullptr);
// Clear: empties the painting layer and the crazy glyphs (the undo list stays).
void ClearCrazyText(Workspace& ws);

// Draw view: five layers; the grid, text and line layers opaque and combined by the minimum,
// so that their white lets the lower layers show; the picture layer at DrawTransBar.
void CreateLayers(Workspace& ws);
// Every layer resized to the source; all but the picture layer cleared to white; then the grid.
void UpdateDrawLayers(Workspace& ws);
// The grid, text and line layers shown as their check boxes say.
void ShowLayers(Workspace& ws);
// A view's layer following its control: the crazy painting's opacity 255 - TransBar, the draw
// view's picture at DrawTransBar, the layers' check boxes, the texture preview at
// 255 - TextureTransBar. Views not set up yet are left alone.
void FollowLayerControl(Workspace& ws, const ControlSpec& spec);
// The draw view for a run over drawn lines where no window shows it (the command line): the
// lines, of the source's size, in layer 4, and the other layers with that size but no pixels
// (a run draws the text layer afresh); the grid is measured, not drawn. A full-size picture
// per layer would make the view five times the size of the result.
void SetUpDrawViewForLines(Workspace& ws, const QImage& lines);

// The character grid: cells of the size of "M" in `font`, as many as round into the picture.
struct DrawGridGeometry {
    int cellWidth = 0;
    int cellHeight = 0;
    int cols = 0;
    int rows = 0;
};
DrawGridGeometry ComputeDrawGrid(const GlyphFont& font, int pictureWidth, int pictureHeight);
// The draw mode's own font, for its grid and its text: the face of DrawFont (Courier New) at
// FontSizeBar5, in the work font's style and colour. The work font itself stays as the user
// chose it.
GlyphFont DrawGridFont(const Workspace& ws);
// The grid drawer: FontSize becomes FontSizeBar5, DrawGridCols/Rows are set from the cells of
// DrawGridFont, the grid (grey lines on white) goes into layer 2, which becomes current.
// Returns the label "Mosaic size: C x R" text for the Draw tab.
QString DrawGrid(Workspace& ws);

} // namespace quill
