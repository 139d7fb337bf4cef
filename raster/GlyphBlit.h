#pragma once
// Laying one row of a glyph's coverage mask onto a row of pixels in a colour: the inner loop of
// every character the engines draw.
#include <cstdint>

#include "raster/Color.h"

namespace quill {

// Anti-aliased: each pixel becomes (colour x a + pixel x (255 - a) + 127) / 255 per channel, the
// colour's alpha counting as 255, for the coverage a of its mask pixel. Coverage 0 leaves the
// pixel as it was and 255 gives the opaque colour.
void BlendCoverage(Color32* dst, const std::uint8_t* coverage, int count, Color32 colour);
// Plain: every pixel with any coverage becomes the opaque colour.
void StampCoverage(Color32* dst, const std::uint8_t* coverage, int count, Color32 colour);

} // namespace quill
