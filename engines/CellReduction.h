#pragma once
// The source reduced to one pixel per grid cell (CellBmp) for the ASCII and block engines.
// A picture opened for cells (OpenPictureForCells) is decoded a batch of rows at a time, and
// each batch goes into the resampler at once, so the picture is never held whole. A raster in
// memory is reduced whole. Both give the same pixels: ResampleBitmap32's.
#include "engines/CellGrid.h"
#include "raster/Resample.h"
#include "workspace/Workspace.h"

namespace quill {

// GridCols x GridRows: the target's size over its font's M box, rounded. False for an empty grid.
bool SetCellGrid(Workspace& ws, const Raster& target);
// The same for a given box.
bool SetCellGrid(Workspace& ws, const Raster& target, QSize box);
// The block engine's grid (BlockGridSize) for a given box. False for an empty grid.
bool SetBlockGrid(Workspace& ws, const Raster& target, QSize box);

class CellReduction {
  public:
    // Reduces `source` to cols x rows into ws.CellBmp. An empty source with a picture opened for
    // cells in the workspace means that picture's file. Throws RunRefused when the file turns
    // out to be damaged. A cancel (KeepRunning cleared) stops the decoding; the rows not reduced
    // by then stay empty.
    CellReduction(Workspace& ws, const Raster& source, int cols, int rows);

    // Row y of CellBmp.
    const Color32* row(int y) const { return std::as_const(ws_.CellBmp).row(y); }

  private:
    Workspace& ws_;
};

} // namespace quill
