#pragma once
// A character grid as terminal text with 24-bit colour escape codes: each coloured cell in its
// colour, the rest in the terminal's own; every line ends with a reset.
#include <QString>

#include "engines/CellGrid.h"

namespace quill {

QString AnsiText(const CellGrid& grid);

} // namespace quill
