#pragma once
// Sampling of character cells, character margins, dynamic sizing, the paired Shell sort and the
// Blend style's final mix.
#include <array>
#include <vector>

#include "raster/Raster.h"

namespace quill {

struct CellSample {
    Color32 colour = 0;
    bool transparent = false;
    int luminance = 0; // 0..255
};

// Reads 24 points (4 columns x 6 rows) of the cell at (x, y); `background` is what a cell with
// no opaque point reports.
CellSample SampleCell(int x, int y, int cellWidth, int cellHeight, const Raster& sample,
                      TColor background);

// Blank pixel rows above and below the ink of the printable characters 32..126.
struct CharMargin {
    int Top = 0;
    int Bottom = 0;
};
class CharMarginTable {
  public:
    const CharMargin& operator[](char32_t code) const {
        static const CharMargin none;
        return (code >= 32 && code <= 126) ? table_[code - 32] : none;
    }
    void set(char32_t code, CharMargin m) { table_[code - 32] = m; }

  private:
    std::array<CharMargin, 95> table_{};
};
// Measures the margins of every printable character in `font`.
void MeasureCharMargins(const GlyphFont& font, CharMarginTable& margins);

// The Dynamic match mode's size: scans the output above the cell for ink and grows the size by
// the free room found. `target` carries the font at `fontSize`.
int DynamicGlyphSize(int x, int y, QStringView ch, const Raster& target,
                     const CharMarginTable& margins, int fontSize, int lineDistance);

// Sorts keys[1..n] ascending with Knuth's gaps, permuting values alongside. Index 0 is unused.
void ShellSortPaired(std::vector<int>& keys, std::vector<int>& values, int n);

// Every target pixel that is not exactly opaque white is blended as foreground over the sample
// pixel at the same place, with the sample's alpha as master alpha; the result keeps the
// sample's alpha.
void BlendOverSample(Raster& target, const Raster& sample);

} // namespace quill
