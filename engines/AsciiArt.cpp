#include "engines/AsciiArt.h"

#include "engines/BlockArt.h"
#include "engines/CellReduction.h"
#include "engines/HTMLPad.h"
#include "engines/ScratchResult.h"
#include "engines/TextMosaic.h"
#include "raster/Fonts.h"
#include "raster/GlyphDraw.h"
#include "raster/Random.h"
#include "raster/Resample.h"
#include "raster/Rounding.h"
#include "raster/Sampling.h"
#include "workspace/Messages.h"
#include "workspace/OutputSize.h"
#include "workspace/SourcePicture.h"

#include <optional>

namespace quill {

namespace {
constexpr int kLevels = 94;
constexpr int kLessThan = 28, kEquals = 29, kGreaterThan = 30, kQuestion = 31; // code - 32

// The four measuring styles in table order.
void setStyle(GlyphFont& font, int style) {
    font.setBold(style == 2 || style == 4);
    font.italic = style >= 3;
}

// Ink coverage in tenths of a percent of the M box: pixels no longer opaque white after the
// character is drawn at the origin, partly covered ones counting whole.
int rawCoverage(Raster& scratch, char32_t code) {
    scratch.clear(0xFFFFFFFF);
    const QString ch = QString::fromUcs4(&code, 1);
    scratch.textOut(0, 0, ch);
    int n = 0;
    for (int y = 0; y < scratch.height(); ++y) {
        const Color32* line = scratch.row(y);
        for (int x = 0; x < scratch.width(); ++x)
            n += line[x] != 0xFFFFFFFF;
    }
    return int(Round(double(n) / (double(scratch.width()) * scratch.height()) * 2550));
}
} // namespace

void SizeTargetToSource(Workspace& ws, int sizeMultiplier, bool pixels) {
    if (!pixels) {
        // Only the size: the limit is for rasters that are made.
        const QSize out = OutputSize(ws, sizeMultiplier);
        ws.TargetBmp.setLayoutSize(out.width(), out.height());
        return;
    }
    const QSize out = RequireOutputSize(ws, sizeMultiplier);
    const qint64 outW = out.width(), outH = out.height();
    ws.TargetBmp.setSize(int(outW), int(outH));
    if (ws.TargetBmp.isEmpty())
        throw RunRefused(ws.LangText(kMsgNoMemoryForOutput).arg(outW).arg(outH));
    ws.TargetBmp.clear(TColorToColor32(ws.BackgroundColor));
}

QString GridSizeLabel(const Workspace& ws) {
    const QSize box = MBox(ws.TargetBmp);
    const QSize grid =
        ws.panel.BlokBox ? BlockGridSize(ws.TargetBmp, box) : CellGridSize(ws.TargetBmp, box);
    return ws.LangText(71) + QString::asprintf(": %d x %d", grid.width(), grid.height());
}

namespace {
// ReadBasicASCIIData without the label: sizes only, no font is touched.
void sizeASCIITarget(Workspace& ws, bool pixels) {
    ws.SizeMultiplier = ws.panel.SizeBar2;
    ws.FontSize = ws.panel.FontSizeBar2;
    SizeTargetToSource(ws, ws.SizeMultiplier, pixels);
    ws.TargetBmp.font = ws.WorkFont;
    if (ws.panel.TypeWriterBox)
        ws.TargetBmp.font.face = QStringLiteral("Typewriter");
    ws.TargetBmp.font.size = ws.FontSize;
}
} // namespace

void ReadBasicASCIIData(Workspace& ws, bool pixels) {
    sizeASCIITarget(ws, pixels);
    ws.Label2 = GridSizeLabel(ws);
}

void PrepareCharSet(Workspace& ws, const GlyphFont& font) {
    // One box for all four styles: the M of the font as given.
    Raster scratch;
    scratch.font = font;
    scratch.setSize(std::max(1, scratch.textWidth(u"M")), std::max(1, scratch.textHeight(u"M")));
    for (int style = 1; style <= 4; ++style) {
        setStyle(scratch.font, style);
        std::vector<int> raw(kLevels + 1, 0);
        int largest = 0, smallest = 2550;
        for (int c = 33; c <= 126; ++c) {
            const int v = rawCoverage(scratch, char32_t(c));
            raw[c - 32] = v;
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
        std::vector<int> keys(kLevels + 1, 0), values(kLevels + 1, 0);
        for (int i = 1; i <= kLevels; ++i) {
            // A font whose characters all cover the same (one drawn in white, say) cannot be
            // spread over 0..255: every level then gets coverage 0.
            keys[i] = largest > smallest
                          ? int(Round(255.0 / (largest - smallest) * (raw[i] - smallest)))
                          : 0;
            values[i] = i;
        }
        // The sort's order of equal keys decides which of equally dark characters is used.
        ShellSortPaired(keys, values, kLevels);
        for (int r = 1; r <= kLevels; ++r) {
            ws.CoverageTable[r][style] = keys[r];
            ws.CharTable[r][style] = values[r];
        }
    }
}

int PickCharLevel(const Workspace& ws, int d) {
    const int j = Random(100) - 50;
    // (j * Variance / 50 + d) * Cover / 50 over one integer numerator, so that exact halves stay
    // exact and round to even.
    const long numerator = (long(j) * ws.panel.VarianceBar + 50L * d) * ws.panel.CoverBar;
    const int t = int(std::clamp<long>(Round(numerator / 2500.0), 0, 255));
    const int style = std::clamp(ws.MeasureStyle, 1, 4);
    for (int r = 1; r <= kLevels; ++r)
        if (ws.CoverageTable[r][style] >= t)
            return r;
    return kLevels;
}

void RunAsciiArt(Workspace& ws, Raster& target, const Raster& source,
                 const CharacterOutputs& outputs) {
    if (!SetCellGrid(ws, target))
        return;
    CellReduction reduction(ws, source, ws.GridCols, ws.GridRows);
    RunAsciiRows(ws, target, reduction, outputs);
}

void RunAsciiRows(Workspace& ws, Raster& target, CellReduction& reduction,
                  const CharacterOutputs& outputs) {
    const Panel& p = ws.panel;
    const QSize box = MBox(target);
    const int cw = box.width(), ch = box.height();
    // CutOffBar percent of 255, as 255 / 100 so that exact halves stay exact.
    const int cut = int(Round(p.CutOffBar * 255 / 100.0));
    const bool ownMode = ws.ArtMode == kASCIIMode;
    if (ownMode)
        ws.progress->setMax(ws.GridRows);
    ws.ReservePlacedGlyphs(ws.GridCols * ws.GridRows);
    // The colour correction works on the whole reduced picture.
    if (HasCorrection(ws))
        PreProcess(ws, ws.CellBmp);

    const int style = std::clamp(ws.MeasureStyle, 1, 4);
    const bool jitter = ws.VideoState == 1 && ws.Chaoticness > 0;
    int dx = 0, dy = 0;
    for (int y = 0; y < ws.GridRows; ++y) {
        QString textLine, htmlLine;
        textLine.reserve(ws.GridCols);
        htmlLine.reserve(qsizetype(ws.GridCols) * (p.BWHTMLBox ? 1 : 26));
        std::vector<GridCell> cells;
        const Color32* pixels = reduction.row(y);
        for (int x = 0; x < ws.GridCols; ++x) {
            const Color32 pixel = pixels[x];
            const int d = 255 - Lightness32(pixel);
            if (d < cut) {
                textLine += u' ';
                htmlLine += u' ';
                if (outputs.cells)
                    cells.push_back({});
                continue;
            }
            int index = ws.CharTable[PickCharLevel(ws, d)][style];
            if (p.HTMLBox) {
                if (index == kLessThan)
                    index = kEquals;
                else if (index == kGreaterThan)
                    index = kQuestion;
            }
            const char32_t code = char32_t(index + 32);
            const QString& character = AsciiCharText(code);
            const TColor colour = Color32ToTColor(pixel);
            target.font.color = colour;
            if (jitter) {
                const int chaos = ws.Chaoticness;
                dx = int(Round(chaos - Random(chaos / 2) / 20.0 * ws.FontSize));
                dy = int(Round(chaos - Random(chaos / 2) / 10.0 * ws.FontSize));
            }
            const int px = x * cw + dx, py = y * ch + dy;
            if (outputs.drawRaster) {
                if (ws.GlyphAngle == 0)
                    target.textOut(px, py, character);
                else
                    DrawRotatedText32(target, ws.GlyphAngle, px, py, ws.FontBold, ws.FontItalic,
                                      character);
            }
            textLine += character;
            if (p.BWHTMLBox)
                AppendHtmlEscaped(htmlLine, character);
            else
                AppendColouredCell(htmlLine, colour, character);
            if (outputs.cells)
                cells.push_back({code, colour, true});
            ws.AppendPlacedGlyph(px, py, ws.GlyphAngle, colour, target.font.size, character);
        }
        ws.TextPadLines << textLine;
        ws.HTMLPadLines << htmlLine;
        if (outputs.cells)
            outputs.cells->rows.push_back(std::move(cells));
        if (ownMode)
            ws.progress->setValue(y);
        if (!ws.KeepRunning) {
            ws.progress->setValue(0);
            return;
        }
        ws.progress->pumpEvents();
    }
}

RunOutcome StartASCIIArt(Workspace& ws, const CharacterOutputs& outputs) {
    const RunSpec spec{ws.LangText(199), ws.LangText(ws.panel.BlokBox ? 237 : 236)};
    QString scratchError;
    const RunOutcome outcome = RunCommand(ws, spec, [&ws, &outputs, &scratchError] {
        const bool blocks = ws.panel.BlokBox;
        // The grid needs only the sizes and the font's M box; a picture opened for cells is
        // decoded and reduced to it as the engine takes its rows.
        sizeASCIITarget(ws, outputs.drawRaster);
        ws.Label2 = GridSizeLabel(ws);
        std::optional<CellReduction> reduction;
        const QSize box = MBox(ws.TargetBmp);
        // A picture without room for one cell would give an empty result as if it had worked.
        if (!(blocks ? SetBlockGrid(ws, ws.TargetBmp, box) : SetCellGrid(ws, ws.TargetBmp, box)))
            throw RunRefused(ws.LangText(kMsgPictureBelowOneCell)
                                 .arg(ws.SourceFileName)
                                 .arg(ws.TargetBmp.width())
                                 .arg(ws.TargetBmp.height())
                                 .arg(box.width())
                                 .arg(box.height()));
        reduction.emplace(ws, ws.SourceBmp, ws.GridCols, blocks ? 2 * ws.GridRows : ws.GridRows);
        PrepareCharSet(ws, ws.TargetBmp.font);
        ws.TextPadLines.clear();
        ws.HTMLPadLines.clear();
        if (outputs.cells)
            outputs.cells->rows.clear();
        PrepareHTMLPad(ws, 1);
        if (reduction && blocks)
            RunBlockRows(ws, ws.TargetBmp, *reduction, outputs);
        else if (reduction)
            RunAsciiRows(ws, ws.TargetBmp, *reduction, outputs);
        PrepareHTMLPad(ws, 2);
        // The viewer shares the pixels until one side changes them.
        ws.ViewerImage = ws.TargetBmp.image();
        if (outputs.drawRaster)
            scratchError = ws.scratch().keep(ScratchKind::Result, ws.ViewerImage);
    });
    return WithScratchError(outcome, scratchError);
}

} // namespace quill
