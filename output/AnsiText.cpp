#include "output/AnsiText.h"

namespace quill {

namespace {
void appendNumber(QByteArray& out, int v) {
    if (v >= 100)
        out += char('0' + v / 100);
    if (v >= 10)
        out += char('0' + v / 10 % 10);
    out += char('0' + v % 10);
}
} // namespace

QByteArray AnsiText(const CellGrid& grid) {
    QByteArray out;
    std::size_t cells = 0;
    for (const std::vector<GridCell>& row : grid.rows)
        cells += row.size();
    out.reserve(qsizetype(cells) * 8 + qsizetype(grid.rows.size()) * 5);
    for (const std::vector<GridCell>& row : grid.rows) {
        bool inColour = false;
        TColor current = 0;
        for (const GridCell& cell : row) {
            // Blanks keep whatever colour is on: nothing of them shows.
            if (cell.ch != U' ') {
                if (cell.coloured && (!inColour || cell.colour != current)) {
                    out += "\x1b[38;2;";
                    appendNumber(out, RedOf(cell.colour));
                    out += ';';
                    appendNumber(out, GreenOf(cell.colour));
                    out += ';';
                    appendNumber(out, BlueOf(cell.colour));
                    out += 'm';
                    inColour = true;
                    current = cell.colour;
                } else if (!cell.coloured && inColour) {
                    out += "\x1b[0m";
                    inColour = false;
                }
            }
            if (cell.ch < 0x80)
                out += char(cell.ch);
            else
                out += QString::fromUcs4(&cell.ch, 1).toUtf8();
        }
        out += "\x1b[0m\n";
    }
    return out;
}

} // namespace quill
