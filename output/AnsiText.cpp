#include "output/AnsiText.h"

namespace quill {

namespace {
void appendNumber(QString& out, int v) {
    if (v >= 100)
        out += QChar(u'0' + v / 100);
    if (v >= 10)
        out += QChar(u'0' + v / 10 % 10);
    out += QChar(u'0' + v % 10);
}
} // namespace

QString AnsiText(const CellGrid& grid) {
    QString out;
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
                    out += QLatin1String("\x1b[38;2;");
                    appendNumber(out, RedOf(cell.colour));
                    out += u';';
                    appendNumber(out, GreenOf(cell.colour));
                    out += u';';
                    appendNumber(out, BlueOf(cell.colour));
                    out += u'm';
                    inColour = true;
                    current = cell.colour;
                } else if (!cell.coloured && inColour) {
                    out += QLatin1String("\x1b[0m");
                    inColour = false;
                }
            }
            if (cell.ch < 0x10000)
                out += QChar(char16_t(cell.ch));
            else
                out += QString::fromUcs4(&cell.ch, 1);
        }
        out += QLatin1String("\x1b[0m\n");
    }
    return out;
}

} // namespace quill
