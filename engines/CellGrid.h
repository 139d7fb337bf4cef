#pragma once
// The character grid of a run as cells with their colours, for front ends that show the result
// as text (the command line's coloured terminal output). Engines fill it only when given one.
#include <QSize>
#include <algorithm>
#include <vector>

#include "raster/Color.h"
#include "raster/Raster.h"
#include "raster/Rounding.h"

namespace quill {

// The advance width and line height of "M" in the raster's font, at least 1 x 1: one cell.
inline QSize MBox(const Raster& target) {
    return QSize(std::max(1, target.textWidth(u"M")), std::max(1, target.textHeight(u"M")));
}

// Columns and rows of cells of `box` over the raster's size, each rounded to the nearest (ties
// to even).
inline QSize CellGridSize(const Raster& target, QSize box) {
    return QSize(int(Round(double(target.width()) / std::max(1, box.width()))),
                 int(Round(double(target.height()) / std::max(1, box.height()))));
}

// The block engine's grid: the columns of `box` across the raster, and as many rows as keep the
// raster's shape with its output cells, which are twice as high as wide (8 x 16 pixels).
inline QSize BlockGridSize(const Raster& target, QSize box) {
    const int cols = int(Round(double(target.width()) / std::max(1, box.width())));
    const int rows = target.width() > 0
                         ? int(Round(double(target.height()) * cols / (2.0 * target.width())))
                         : 0;
    return QSize(cols, rows);
}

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
