#include "output/AnsiText.h"

namespace quill {

QString AnsiText(const CellGrid& grid) {
    QString out;
    for (const std::vector<GridCell>& row : grid.rows) {
        bool inColour = false;
        TColor current = 0;
        for (const GridCell& cell : row) {
            // Blanks keep whatever colour is on: nothing of them shows.
            if (cell.ch != U' ') {
                if (cell.coloured && (!inColour || cell.colour != current)) {
                    out += QStringLiteral("\x1b[38;2;%1;%2;%3m")
                               .arg(RedOf(cell.colour))
                               .arg(GreenOf(cell.colour))
                               .arg(BlueOf(cell.colour));
                    inColour = true;
                    current = cell.colour;
                } else if (!cell.coloured && inColour) {
                    out += QStringLiteral("\x1b[0m");
                    inColour = false;
                }
            }
            out += QString::fromUcs4(&cell.ch, 1);
        }
        out += QStringLiteral("\x1b[0m\n");
    }
    return out;
}

} // namespace quill
