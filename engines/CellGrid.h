#pragma once
// The character grid of a run as cells with their colours, for front ends that show the result
// as text (the command line's coloured terminal output). Engines fill it only when given one.
#include <vector>

#include "raster/Color.h"

namespace quill {

struct GridCell {
    char32_t ch = U' ';
    TColor colour = 0;
    bool coloured = false; // false: shown in the text's own colour
};

struct CellGrid {
    std::vector<std::vector<GridCell>> rows;
};

// What a character engine produces besides the lists: the raster may be left undrawn when only
// the text is wanted (the characters stay the same), and the cells may be collected.
struct CharacterOutputs {
    bool drawRaster = true;
    CellGrid* cells = nullptr;
};

} // namespace quill
