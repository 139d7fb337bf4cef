#pragma once
// Text art: a short text in a large "macro" font whose every pixel becomes one character cell
// of a small "micro" font, as a picture, text rows and HTML rows.
#include <cstdint>
#include <vector>

#include "engines/CellGrid.h"
#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

constexpr int kMaxTextArtLength = 255;

// Which character of the macro text covers each pixel: 1..255, 0 where none does. A byte grid
// of its own rather than pixel values, so that position 255 cannot be taken for the white
// background.
struct PositionGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> k;
    std::uint8_t at(int x, int y) const { return k[std::size_t(y) * width + x]; }
};

// The run command of the Text tab. Refuses (RunRefused) a text over 255 characters and an
// empty fill character; cuts CharEdit to its first character. The fixed result file of the
// button that started it is written by the front end afterwards.
RunOutcome StartASCIIText(Workspace& ws, const CharacterOutputs& outputs = {});
// The engine: TargetBmp becomes the result; TextPadLines and HTMLPadLines get one row per
// pixel row of the macro text. Stops after the row during which KeepRunning was cleared.
void RunTextArt(Workspace& ws, const QString& text, const GlyphFont& macro, const GlyphFont& micro,
                const CharacterOutputs& outputs = {});
// Marks position k at every pixel that the glyph raster's ink covers, offset by (x, y) and
// clipped to the grid; a later character overwrites an earlier one.
void StampGlyph(int x, int y, int k, PositionGrid& positions, const Raster& glyph);
// The installed font face at a MacroBox / MicroBox index; `fallback` for none (-1) or an
// index past the list.
QString TextArtFace(int index, const QString& fallback);

} // namespace quill
