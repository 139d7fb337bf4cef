/*
 * Turns strokes on the draw view's lines layer into signs. Each sign is drawn in a 9 x 17 cell and
 * reduced to nine zone brightness values, which fill rows 1..n of the zone table. The strokes are
 * resampled so that each grid cell becomes one such cell, measured into row 0, and the sign whose
 * zones differ least in total is placed if the cell is dark enough. Signs go to the text layer,
 * TextPadLines, HTMLPadLines and the placed glyphs. StartFindDrawLines checks the layers and grid,
 * and writes the HTML head and tail around RunTextDraw.
 */
#include "engines/TextDraw.h"

#include <cstring>

#include "engines/HTMLPad.h"
#include "raster/Resample.h"
#include "raster/Rounding.h"
#include "workspace/DrawingViews.h"
#include "workspace/Messages.h"

namespace quill {

namespace {
// Zone bounds: columns 0..2, 3..5, 6..; rows 0..5, 6..10, 11..
constexpr int kNominal[9] = {18, 18, 18, 15, 15, 15, 18, 18, 18};
// A column and row pick one of the nine zones, which together cover a sign cell.
int zoneColumn(int x) { return x < 3 ? 0 : x < 6 ? 1 : 2; }
int zoneRow(int y) { return y < 6 ? 0 : y < 11 ? 1 : 2; }

GlyphFont gridFont(int size) {
    GlyphFont f;
    f.face = QStringLiteral("Courier New");
    f.size = size;
    f.setBold(true);
    return f;
}
} // namespace

void MeasureZones(const QImage& picture, SignZoneTable& zones, int row, int x0, int y0) {
    long sums[9] = {};
    const int w = std::min(kSignBoxWidth, picture.width() - x0);
    const int h = std::min(kSignBoxHeight, picture.height() - y0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const Color32*>(picture.constScanLine(y0 + y)) + x0;
        for (int x = 0; x < w; ++x)
            sums[zoneRow(y) * 3 + zoneColumn(x)] +=
                RedOf32(line[x]) + GreenOf32(line[x]) + BlueOf32(line[x]);
    }
    // A zone's R+G+B sum divided by 3 times its pixel count (kNominal) is its mean grey, capped at
    // 255. A white 3 x 6 zone gives 13770 / 54 = 255. A box clipped at the picture edge sums fewer
    // pixels, so it reads darker.
    for (int z = 0; z < 9; ++z)
        zones[std::size_t(row)][std::size_t(z)] =
            std::uint16_t(std::min(255L, Round(double(sums[z]) / (3.0 * kNominal[z]))));
}

// At most kMaxSigns signs are measured. Sign k fills row k, leaving row 0 for the cell being
// compared. The count is returned.
int MeasureSigns(const GlyphFont& drawFont, QStringView signs, SignZoneTable& zones) {
    const int n = std::min<int>(kMaxSigns, int(signs.size()));
    Raster cell(kSignBoxWidth, kSignBoxHeight);
    cell.font = drawFont;
    cell.font.color = kBlack;
    for (int k = 1; k <= n; ++k) {
        cell.clear(0xFFFFFFFFu); // each sign replaces the whole cell
        cell.textOut(0, 0, signs.mid(k - 1, 1));
        MeasureZones(cell.image(), zones, k);
    }
    return n;
}

// An empty set falls back to the given constant, and the result is cut to kMaxSigns.
QString EffectiveSignSet(const QString& signEdit) {
    const QString set = signEdit.isEmpty() ? kEmptySignSetFallback : signEdit;
    return set.left(kMaxSigns);
}

// (100 - H) x 2.55 x 9, with the factor kept exact as 2295 / 100: in binary floating point
// 2.55 lies just below itself, and sharpness 10 would give 2065 instead of 2065.5 -> 2066.
int SignThreshold(int sharpness) { return int(Round((100 - sharpness) * 2295 / 100.0)); }

void RunTextDraw(Workspace& ws) {
    const QString signs = EffectiveSignSet(ws.panel.SignEdit);
    SignZoneTable zones{};
    const int n = MeasureSigns(ws.DrawFont, signs, zones);

    const int cols = ws.DrawGridCols, rows = ws.DrawGridRows;
    const int w = ws.SourceBmp.width(), h = ws.SourceBmp.height();
    Raster result(w, h);
    result.clear(0xFFFFFFFFu);
    result.font = DrawGridFont(ws);

    Raster measure;
    measure.font = gridFont(ws.FontSize);
    // Result cells are spaced by the "m" of the grid font at FontSize, each at least 1 pixel.
    const int gw = std::max(1, measure.textWidth(u"m"));
    const int gh = std::max(1, measure.textHeight(u"m"));
    // The nine zones of a cell must total below this threshold to place a sign. Sharpness 100
    // gives 0, so nothing is placed; sharpness 0 gives 2295, so any cell not entirely white can
    // get a sign.
    const int threshold = SignThreshold(ws.panel.CutOffBar2);

    // One row of cells, measured on a band of the strokes resampled to 9 x 17 pixels a cell.
    auto findSigns = [&](const QImage& band, int row) {
        QString text, html;
        for (int col = 0; col < cols; ++col) {
            MeasureZones(band, zones, 0, col * kSignBoxWidth, 0);
            int total = 0;
            for (int z = 0; z < 9; ++z)
                total += zones[0][std::size_t(z)];
            // The search starts at 2295 (9 x 255), the largest difference possible, so a sign that
            // far off everywhere is never chosen.
            int best = 0, least = 2295;
            for (int k = 1; k <= n; ++k) {
                int d = 0;
                for (int z = 0; z < 9; ++z)
                    d += std::abs(int(zones[0][std::size_t(z)]) -
                                  int(zones[std::size_t(k)][std::size_t(z)]));
                if (d < least) { // ties keep the earlier sign
                    least = d;
                    best = k;
                }
            }
            // best > 0 also requires at least one sign; otherwise the cell stays blank.
            if (total < threshold && best > 0) {
                const QString ch = signs.mid(best - 1, 1);
                text += ch;
                html += HtmlEscaped(ch);
                result.textOut(col * gw, row * gh, ch);
                ws.AppendPlacedGlyph(col * gw, row * gh, 0, kBlack, result.font.size, ch);
            } else {
                text += QLatin1Char(' ');
                html += QLatin1Char(' ');
            }
        }
        ws.TextPadLines << text;
        ws.HTMLPadLines << html;
    };

    // Without a lines layer, the image is null, no cells are measured, and the text layer becomes
    // white.
    const QImage lines = ws.DrawImgEn.layerCount() > kDrawLinesLayer
                             ? ws.DrawImgEn.layer(kDrawLinesLayer).picture.image()
                             : QImage();
    if (cols > 0 && rows > 0 && !lines.isNull()) {
        ws.progress->setMax(rows);
        // The strokes go through the resampler a few rows at a time and come out a cell row (17
        // result rows) at a time, so that no full-size copy of them is made.
        QImage band(cols * kSignBoxWidth, kSignBoxHeight, QImage::Format_ARGB32);
        const qsizetype bandRowBytes = qsizetype(band.width()) * 4;
        int row = 0;
        bool stopped = false;
        // The resampler delivers the output rows in order. Each one is copied into the band at y %
        // 17, and the band is measured when its last row arrives. After a stop, rows are still
        // copied but no longer measured.
        const auto onZoneRow = [&](int y, const Color32* pixels) {
            std::memcpy(band.scanLine(y % kSignBoxHeight), pixels, std::size_t(bandRowBytes));
            if (stopped || y % kSignBoxHeight != kSignBoxHeight - 1)
                return;
            findSigns(band, row);
            ws.progress->setValue(++row);
            stopped = !ws.KeepRunning;
            ws.progress->pumpEvents();
        };
        // The output is cols x 9 by rows x 17, so each grid cell becomes exactly one sign cell.
        RowResampler resampler(lines.width(), lines.height(), band.width(), rows * kSignBoxHeight,
                               ResampleFilter::Lanczos3, true, onZoneRow);
        constexpr int kSourceRows = 32;
        // At most 32 source rows are converted and pushed at a time, and the loop ends early once
        // stopped.
        for (int y = 0; y < lines.height() && !stopped; y += kSourceRows) {
            const int count = std::min(kSourceRows, lines.height() - y);
            // The strokes are black on white: grey is all the colour they have.
            const QImage grey = lines.copy(0, y, lines.width(), count)
                                    .convertToFormat(QImage::Format_Grayscale8)
                                    .convertToFormat(QImage::Format_RGB32);
            resampler.pushRows(grey.constBits(), grey.bytesPerLine(), count);
            stopped = stopped || !ws.KeepRunning;
        }
    }
    // The text layer gets the result even after a stop or when there are no strokes.
    ws.DrawImgEn.setCurrent(kDrawTextLayer);
    ws.DrawImgEn.setPicture(kDrawTextLayer, result.image());
}

// Without the run claim, returns an outcome that is not started. The draw view must have five
// layers of the source picture's size, and a grid of at least one cell; otherwise the outcome
// carries the error message, with the cell size found for the current font.
RunOutcome StartFindDrawLines(Workspace& ws) {
    RunOutcome outcome;
    const RunClaim claim(ws);
    if (!claim.granted())
        return outcome;
    outcome.started = true;
    if (ws.DrawImgEn.layerCount() != 5 || ws.DrawImgEn.width() != ws.SourceBmp.width() ||
        ws.DrawImgEn.height() != ws.SourceBmp.height()) {
        outcome.error = ws.LangText(kMsgNoDrawLayers);
        return outcome;
    }
    // The placed list starts empty on every run.
    ws.PlacedCount = 0;
    ws.FontSize = ws.panel.FontSizeBar5;
    if (ws.DrawGridCols <= 0 || ws.DrawGridRows <= 0) {
        const DrawGridGeometry cell = ComputeDrawGrid(DrawGridFont(ws), 0, 0);
        outcome.error = ws.LangText(kMsgPictureBelowOneCell)
                            .arg(ws.SourceFileName)
                            .arg(ws.SourceBmp.width())
                            .arg(ws.SourceBmp.height())
                            .arg(cell.cellWidth)
                            .arg(cell.cellHeight);
        return outcome;
    }
    ws.DrawImgEn.currentLayer().picture.font = gridFont(ws.FontSize);
    ws.TextPadLines.clear();
    ws.HTMLPadLines.clear();
    // The page head takes its width from TargetBmp: the grid's picture in the grid's font. Its
    // size is all it needs.
    ws.TargetBmp.font = gridFont(ws.FontSize);
    ws.TargetBmp.setLayoutSize(ws.SourceBmp.width(), ws.SourceBmp.height());
    PrepareHTMLPad(ws, 1);
    RunTextDraw(ws);
    PrepareHTMLPad(ws, 2);
    // TargetBmp served only as the head's width source and is shrunk again afterwards.
    ws.TargetBmp.setSize(10, 10);
    ws.DrawImgEn.setCurrent(kDrawTextLayer);
    outcome.cancelled = !ws.KeepRunning;
    // No earlier error can exist at this point, so the scratch result is the outcome's only error.
    outcome.error = ws.scratch().keep(ScratchKind::Draw, ws.DrawImgEn.canvas().image());
    return outcome;
}

} // namespace quill
