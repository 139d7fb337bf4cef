#pragma once
// The text draw line finder: the freehand lines of the draw view become, cell by cell of the
// character grid, the sign whose shape matches the strokes of that cell best. Shapes are
// compared as 3 x 3 zone brightnesses of a 9 x 17 box.
#include <array>
#include <cstdint>

#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

// The box that cells and signs are measured in: the size of "m" in the 11-point Courier New of
// DrawFont at 96 dpi. The zone bounds assume it, so it is fixed.
constexpr int kSignBoxWidth = 9;
constexpr int kSignBoxHeight = 17;
constexpr int kMaxSigns = 100;
inline const QString kDefaultSignSet = QStringLiteral("\\|/-_',^");
inline const QString kEmptySignSetFallback = QStringLiteral("\\|/-_*^");

// Row 0: the cell being examined; rows 1..100: the signs in the order of the sign set.
using SignZoneTable = std::array<std::array<std::uint16_t, 9>, kMaxSigns + 1>;

// The nine zone brightnesses 0..255 of the 9 x 17 box at (x0, y0) of a picture: the zone's
// sum of red + green + blue over three times its nominal pixel count, rounded.
void MeasureZones(const QImage& picture, SignZoneTable& zones, int row, int x0 = 0, int y0 = 0);
// Rows 1..n for the signs, drawn in `drawFont` (black on white). Returns n.
int MeasureSigns(const GlyphFont& drawFont, QStringView signs, SignZoneTable& zones);
// The sign set a run uses: the fallback for an empty text, at most the first 100 characters.
QString EffectiveSignSet(const QString& signEdit);
// The darkest total of a cell that still gets a sign, for the sharpness 0..25.
int SignThreshold(int sharpness);

// The line finder: reads layer 4 of the draw view, writes layer 3, TextPadLines, HTMLPadLines
// (the rows, without markup) and PlacedGlyphs. Reports each row of cells to the progress and
// stops after the row during which KeepRunning was cleared.
void RunTextDraw(Workspace& ws);
// The run command of the Draw tab (no progress window). Refuses a picture smaller than one cell
// of the grid; a cancelled run keeps the rows found.
RunOutcome StartFindDrawLines(Workspace& ws);

} // namespace quill
