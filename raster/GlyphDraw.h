#pragma once
// Rotated and styled character drawing, and the two character-level helpers of the mosaic.
#include <string_view>

#include "raster/Raster.h"

namespace quill {

// Draws `text` turned clockwise by `angle` tenths of a degree about the centre of its text box,
// with that centre at (x, y), in the raster's font colour without anti-aliasing. The raster's font
// becomes the rotated font (weight 800 when bold, normal otherwise) and stays so.
void DrawRotatedText32(Raster& surface, int angle, int x, int y, bool bold, bool italic,
                       QStringView text);
// The picture-canvas variant: the same, with Trunc instead of Round in the angle test and the
// placement.
void DrawRotatedTextBitmap(Raster& surface, int angle, int x, int y, bool bold, bool italic,
                           QStringView text);

// The angle actually drawn: angles that are whole multiples of 90 degrees get 0.1 degree more.
int EffectiveRotatedAngle(int angle, bool truncating);

// With "Dynamic words" on, faces change only at spaces. Otherwise with a chance of
// fontChange in 10 the surface's font takes one of the first 18 faces of FontList at random.
void RandomFontChange(Raster& surface, char32_t ch, int fontChange, bool dynamicWords);

// Moves (x, y) to the start of the next row when the word that starts at position s of `line`
// (1-based; 0 is the break before the line) would not fit on the current row.
void KeepWordTogether(const Raster& target, std::u32string_view line, int s, int& y, int& x,
                      int lineDistance, int fontSize);

QString FromUcs4(std::u32string_view text);

} // namespace quill
