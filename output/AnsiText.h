#pragma once
// A character grid as terminal text with 24-bit colour escape codes: each coloured cell in its
// colour, the rest in the terminal's own; every line ends with a reset. UTF-8, ready for the
// terminal.
#include <QByteArray>

#include "engines/CellGrid.h"

namespace quill {

QByteArray AnsiText(const CellGrid& grid);

} // namespace quill
