#include "output/AnsiText.h"

#include <QString>
#include <cstring>

namespace quill {

namespace {
// Writes v (0..255) in decimal at p; returns the end.
char* putNumber(char* p, int v) {
    if (v >= 100)
        *p++ = char('0' + v / 100);
    if (v >= 10)
        *p++ = char('0' + v / 10 % 10);
    *p++ = char('0' + v % 10);
    return p;
}

char* put(char* p, const char* text, std::size_t length) {
    std::memcpy(p, text, length);
    return p + length;
}
} // namespace

QByteArray AnsiText(const CellGrid& grid) {
    // At most, per cell: a colour code (19 bytes) and a character (4 bytes in UTF-8); per line a
    // reset and a line break.
    constexpr std::size_t kCellMost = 19 + 4;
    constexpr char kColour[] = "\x1b[38;2;";
    constexpr char kReset[] = "\x1b[0m";
    std::size_t most = 0;
    for (const std::vector<GridCell>& row : grid.rows)
        most += row.size() * kCellMost + sizeof kReset;
    QByteArray out(qsizetype(most), Qt::Uninitialized);
    char* p = out.data();
    for (const std::vector<GridCell>& row : grid.rows) {
        bool inColour = false;
        TColor current = 0;
        for (const GridCell& cell : row) {
            // Blanks keep whatever colour is on: nothing of them shows.
            if (cell.ch != U' ') {
                if (cell.coloured && (!inColour || cell.colour != current)) {
                    p = put(p, kColour, sizeof kColour - 1);
                    p = putNumber(p, RedOf(cell.colour));
                    *p++ = ';';
                    p = putNumber(p, GreenOf(cell.colour));
                    *p++ = ';';
                    p = putNumber(p, BlueOf(cell.colour));
                    *p++ = 'm';
                    inColour = true;
                    current = cell.colour;
                } else if (!cell.coloured && inColour) {
                    p = put(p, kReset, sizeof kReset - 1);
                    inColour = false;
                }
            }
            if (cell.ch < 0x80) {
                *p++ = char(cell.ch);
            } else {
                const QByteArray utf8 = QString::fromUcs4(&cell.ch, 1).toUtf8();
                p = put(p, utf8.constData(), std::size_t(utf8.size()));
            }
        }
        p = put(p, kReset, sizeof kReset - 1);
        *p++ = '\n';
    }
    out.truncate(p - out.data());
    return out;
}

} // namespace quill
