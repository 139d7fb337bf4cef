#pragma once
// ASCII art: the picture as a grid of printable characters chosen by ink coverage, drawn in the
// picture's colours and written as text rows and coloured HTML rows.
#include "engines/CellGrid.h"
#include "engines/CellReduction.h"
#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

// The run command of the ASCII tab (the block engine when BlokBox is checked). The result
// files that NoteBox and HTMLBox ask for are written by the front end afterwards.
RunOutcome StartASCIIArt(Workspace& ws, const CharacterOutputs& outputs = {});
// Copies the ASCII parameters into the workspace and prepares TargetBmp (size, background,
// font) and Label2. Throws RunRefused when there is no picture or the output would be too large.
// Without `pixels` TargetBmp gets its size but no pixels (nothing is to be drawn).
void ReadBasicASCIIData(Workspace& ws, bool pixels = true);
// Sizes TargetBmp to the source times sizeMultiplier / 2, filled with the background, and
// refuses outputs beyond the program's limit. Shared by the ASCII and word modes. Without
// `pixels` only the size is set (Raster::setLayoutSize), and no limit applies.
void SizeTargetToSource(Workspace& ws, int sizeMultiplier, bool pixels = true);
// "Mosaic size: C x R" for TargetBmp in its current font.
QString GridSizeLabel(const Workspace& ws);

// Measures the 94 printable characters of `font` in the four styles and fills CoverageTable
// and CharTable.
void PrepareCharSet(Workspace& ws, const GlyphFont& font);
// The level 1..94 whose character covers darkness d (0..255), with the coverage and variance
// sliders applied.
int PickCharLevel(const Workspace& ws, int d);
// The engine: appends one row per grid row to TextPadLines and HTMLPadLines and records the
// placed glyphs. `target` carries the font; `source` is the picture.
void RunAsciiArt(Workspace& ws, Raster& target, const Raster& source,
                 const CharacterOutputs& outputs = {});
// The same over a grid already set (SetCellGrid) and a reduction already under way.
void RunAsciiRows(Workspace& ws, Raster& target, CellReduction& cells,
                  const CharacterOutputs& outputs = {});

} // namespace quill
