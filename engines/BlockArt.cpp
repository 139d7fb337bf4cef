#include "engines/BlockArt.h"

#include "engines/HTMLPad.h"
#include "raster/Resample.h"
#include "raster/Rounding.h"

namespace quill {

namespace {
constexpr int kTileW = 8, kTileH = 16, kBands = 7;
constexpr Color32 kOpaqueWhite = 0xFFFFFFFF, kOpaqueBlack = 0xFF000000;

enum Band { kBlank = 0, kLight = 1, kMedium = 2, kDark = 3, kFull = 4, kLower = 5, kUpper = 6 };

struct Shape {
    const char* html;
    char32_t character;
};
// By band; the blank band is never drawn.
constexpr Shape kShapes[kBands] = {
    {" ", U' '},
    {"&#9617;", U'\u2591'},
    {"&#9618;", U'\u2592'},
    {"&#9619;", U'\u2593'},
    {"&#9608;", U'\u2588'},
    {"&#9604;", U'\u2584'},
    {"&#9600;", U'\u2580'},
};

bool blackAt(int band, int row, int col) {
    const bool even = row % 2 == 0;
    switch (band) {
    case kLight:
        return even ? (col == 3 || col == 7) : (col == 1 || col == 5);
    case kMedium:
        return even ? (col % 2 == 1) : (col % 2 == 0);
    case kDark:
        return even ? (col % 2 == 1) : true;
    case kFull:
        return true;
    case kLower:
        return row >= 8;
    case kUpper:
        return row < 8;
    default:
        return false;
    }
}

// The first rule that holds: the half blocks for a sharp edge inside the cell, else the shade
// of the two samples' mean lightness.
int shapeOf(int upper, int lower) {
    if (lower < 50 && upper > 200)
        return kLower;
    if (upper < 50 && lower > 200)
        return kUpper;
    const int m = int(Round((upper + lower) / 2.0));
    if (m <= 50)
        return kFull;
    if (m <= 100)
        return kDark;
    if (m <= 150)
        return kMedium;
    if (m <= 200)
        return kLight;
    return kBlank;
}

// Copies one band of the tiles opaquely, white pixels included, onto the target.
void drawBand(Raster& target, const Raster& tiles, int band, int x0, int y0) {
    const int w = std::min(kTileW, target.width() - x0);
    for (int row = 0; row < kTileH && y0 + row < target.height(); ++row) {
        const Color32* from = tiles.row(row) + band * kTileW;
        std::copy(from, from + w, target.row(y0 + row) + x0);
    }
}
} // namespace

QImage MakeBlokImg() {
    QImage img(kBands * kTileW, kTileH, QImage::Format_ARGB32);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, blackAt(x / kTileW, y, x % kTileW) ? kOpaqueBlack : kOpaqueWhite);
    return img;
}

void RecolorBlockTile(const Workspace& ws, Raster& tiles, int first, int last, Color32 colour) {
    tiles.setImage(ws.BlokImg);
    if (colour == kOpaqueWhite)
        return;
    first = std::max(0, first);
    last = std::min(tiles.width() - 1, last);
    for (int y = 0; y < tiles.height(); ++y) {
        Color32* line = tiles.row(y);
        for (int x = first; x <= last; ++x)
            if (line[x] != kOpaqueWhite)
                line[x] = colour;
    }
}

void RunBlockArt(Workspace& ws, Raster& target, const Raster& source,
                 const CharacterOutputs& outputs) {
    if (!SetBlockGrid(ws, target, MBox(target)))
        return;
    CellReduction reduction(ws, source, ws.GridCols, 2 * ws.GridRows);
    RunBlockRows(ws, target, reduction, outputs);
}

void RunBlockRows(Workspace& ws, Raster& target, CellReduction& reduction,
                  const CharacterOutputs& outputs) {
    const bool bw = ws.panel.BWHTMLBox;
    // The target is only background at this point: resizing it to 8 x 16 pixel cells keeps
    // that background, which a fresh fill gives exactly. A target without pixels (nothing to
    // draw) only takes the new size.
    if (target.isEmpty()) {
        target.setLayoutSize(ws.GridCols * kTileW, ws.GridRows * kTileH);
    } else {
        const Color32 background = target.pixel(0, 0);
        target.setSize(ws.GridCols * kTileW, ws.GridRows * kTileH);
        if (target.isEmpty())
            throw std::bad_alloc();
        target.clear(background);
    }
    const bool ownMode = ws.ArtMode == kASCIIMode;
    if (ownMode)
        ws.progress->setMax(2 * ws.GridRows);

    if (ws.BlokImg.isNull())
        ws.BlokImg = MakeBlokImg();
    Raster tiles(ws.BlokImg);
    ws.HTMLPadLines << QStringLiteral("<div class=\"nfo\"><font size=\"4\">")
                    << QStringLiteral("<pre>");
    for (int y = 0; y < ws.GridRows; ++y) {
        const Color32* uppers = reduction.row(2 * y);
        const Color32* lowers = reduction.row(2 * y + 1);
        QString html, text;
        std::vector<GridCell> cells;
        for (int x = 0; x < ws.GridCols; ++x) {
            const int a = Lightness32(uppers[x]), b = Lightness32(lowers[x]);
            const int band = shapeOf(a, b);
            // A cell takes the colour of the half it shows: the upper half block its upper
            // sample, every other shape the lower one.
            const Color32 colour = band == kUpper ? uppers[x] : lowers[x];
            const bool tagged = !bw && a < 240 && b < 240;
            if (tagged)
                html += QStringLiteral("<font color=") + Color32ToHex(colour) + u'>';
            if (band != kBlank && outputs.drawRaster) {
                if (!bw)
                    RecolorBlockTile(ws, tiles, band * kTileW, band * kTileW + kTileW - 1, colour);
                drawBand(target, tiles, band, x * kTileW, y * kTileH);
            }
            html += QLatin1String(kShapes[band].html);
            text += QChar(char16_t(kShapes[band].character));
            if (tagged)
                html += QStringLiteral("</font>");
            cells.push_back(
                {kShapes[band].character, Color32ToTColor(colour), !bw && band != kBlank});
        }
        ws.HTMLPadLines << html;
        // The same rows as plain text, for the text editor and Save text.
        ws.TextPadLines << text;
        if (outputs.cells)
            outputs.cells->rows.push_back(std::move(cells));
        if (ownMode)
            ws.progress->setValue(2 * y + 2);
        if (!ws.KeepRunning) {
            ws.progress->setValue(0);
            return;
        }
        ws.progress->pumpEvents();
    }
    ws.HTMLPadLines << QStringLiteral("</font>") << QStringLiteral("</div>");
}

} // namespace quill
