#pragma once
// Block-character art: the picture as shade and half-block characters, two picture samples
// per cell, drawn as 8 x 16 pixel tiles and written as HTML character references.
#include "engines/CellGrid.h"
#include "engines/CellReduction.h"
#include "workspace/Workspace.h"

namespace quill {

// The 56 x 16 tile picture: bands 0..6 = blank, light shade, medium shade, dark shade, full
// block, lower half block, upper half block, black on white.
QImage MakeBlokImg();

// Reloads `tiles` from BlokImg and paints every pixel of columns first..last that is not opaque
// white with `colour`, unless `colour` is itself opaque white (the band then stays black).
void RecolorBlockTile(const Workspace& ws, Raster& tiles, int first, int last, Color32 colour);

// The engine: `target` carries the run's font (the width of its M box sets the columns, the
// target's shape the rows: SetBlockGrid); it becomes GridCols * 8 x GridRows * 16 pixels. Appends
// the fragment to HTMLPadLines and the same rows as plain text to TextPadLines.
void RunBlockArt(Workspace& ws, Raster& target, const Raster& source,
                 const CharacterOutputs& outputs = {});
// The same over a grid already set (SetBlockGrid) and a reduction of GridCols x 2 GridRows
// already under way.
void RunBlockRows(Workspace& ws, Raster& target, CellReduction& cells,
                  const CharacterOutputs& outputs = {});

} // namespace quill
