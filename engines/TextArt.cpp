/*
 * Turns a short text into text art. markPositions draws the text in the macro font and records
 * which character covers each pixel. RunTextArt then emits one micro-font cell per grid pixel into
 * TargetBmp, TextPadLines, HTMLPadLines and the optional cell rows. StartASCIIText checks the
 * panel input, builds both fonts, wraps the engine between the HTML head and tail, and keeps the
 * result. Text is handled as UCS-4 code points, so a character outside the BMP counts as one
 * position.
 */
#include "engines/TextArt.h"

#include <QFontDatabase>

#include "engines/HTMLPad.h"
#include "engines/ScratchResult.h"
#include "engines/TextMosaic.h"
#include "raster/GlyphDraw.h"
#include "raster/Rounding.h"
#include "workspace/Messages.h"
#include "workspace/OutputSize.h"

namespace quill {

// The index is a position in the font database's family list, as returned at the call.
QString TextArtFace(int index, const QString& fallback) {
    const QStringList families = QFontDatabase::families();
    return index >= 0 && index < families.size() ? families[index] : fallback;
}

// Any pixel other than opaque white counts as ink, so antialiased grey edges are marked too. k is
// stored as a byte; the 255-character limit of StartASCIIText keeps it within 1..255.
void StampGlyph(int x, int y, int k, PositionGrid& positions, const Raster& glyph) {
    for (int gy = 0; gy < glyph.height(); ++gy) {
        const int py = y + gy;
        if (py < 0 || py >= positions.height)
            continue;
        const Color32* line = glyph.row(gy);
        for (int gx = 0; gx < glyph.width(); ++gx) {
            const int px = x + gx;
            if (px >= 0 && px < positions.width && line[gx] != 0xFFFFFFFF)
                positions.k[std::size_t(py) * positions.width + px] = std::uint8_t(k);
        }
    }
}

namespace {
// Draws each character of the text into a glyph raster of its own and stamps it at its place
// along the line.
PositionGrid markPositions(const std::u32string& text, const GlyphFont& macro, bool italic) {
    // Room for the italic overhang.
    const QString pad = italic ? QStringLiteral("  ") : QString();
    Raster measure;
    measure.font = macro;
    // Coverage must not depend on the font's colour: ink is drawn black on white.
    measure.font.color = kBlack;
    const QString whole = FromUcs4(text);
    PositionGrid positions;
    // The grid spans the width of the whole text, plus the italic pad, by the height of the text.
    positions.width = measure.textWidth(QString(whole + pad));
    positions.height = measure.textHeight(whole);
    positions.k.assign(std::size_t(std::max(0, positions.width)) * std::max(0, positions.height),
                       0);
    const int mWidth = measure.textWidth(u"M");
    Raster glyph;
    glyph.font = measure.font;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const QString ch = FromUcs4(std::u32string_view(text).substr(i, 1));
        // At least the M width, and wide enough for characters wider than M ("W", "@"),
        // which would otherwise lose their right-hand side.
        const int w = std::max(mWidth, measure.textWidth(ch)) + measure.textWidth(pad);
        glyph.setSize(w, positions.height);
        glyph.clear(0xFFFFFFFF);
        glyph.textOut(0, 0, ch);
        // Each character starts at the width of the text before it, so it lands where the whole
        // string would place it: in "AB", B starts at the width of "A".
        const int x = measure.textWidth(FromUcs4(std::u32string_view(text).substr(0, i)));
        // Positions are i + 1, so 0 keeps meaning "no character".
        StampGlyph(x, 0, int(i + 1), positions, glyph);
    }
    return positions;
}
} // namespace

// Each grid pixel becomes one cell, the size of the micro font's "M". Without ASCIIVwBox, the cell
// height is divided by 1.4: 14 becomes 10. The output is the grid size times the cell size.
void RunTextArt(Workspace& ws, const QString& text, const GlyphFont& macro, const GlyphFont& micro,
                const CharacterOutputs& outputs) {
    const Panel& p = ws.panel;
    Raster& target = ws.TargetBmp;
    target.font = micro;
    const int cw = std::max(1, target.textWidth(u"M"));
    int ch = std::max(1, target.textHeight(u"M"));
    if (!p.ASCIIVwBox)
        ch = std::max(1, int(Round(ch / 1.4)));

    const QList<uint> ucs = text.toUcs4();
    const std::u32string chars(ucs.begin(), ucs.end());
    const PositionGrid positions = markPositions(chars, macro, p.ItalicBox);

    // The sizes are 64-bit, so the product cannot overflow before it is compared with the pixel
    // limit.
    const qint64 outW = qint64(positions.width) * cw, outH = qint64(positions.height) * ch;
    if (!outputs.drawRaster) {
        // Text only: the raster keeps just its size, so no limit applies.
        target.setLayoutSize(int(outW), int(outH));
    } else if (outW * outH > kMaxOutputPixels) {
        throw RunRefused(ws.LangText(kMsgTextArtTooLarge).arg(outW).arg(outH));
    } else {
        target.setSize(int(outW), int(outH));
        target.clear(0xFFFFFFFF);
    }

    const QList<uint> fill = p.CharEdit.toUcs4();
    // The fill is the first code point of CharEdit, or 'x' when it is empty.
    const char32_t fillChar = fill.isEmpty() ? U'x' : char32_t(fill.front());
    ws.progress->setMax(positions.height);
    for (int r = 0; r < positions.height; ++r) {
        QString line;
        std::vector<GridCell> cells;
        for (int c = 0; c < positions.width; ++c) {
            const int k = positions.at(c, r);
            if (k == 0) {
                line += u' ';
                cells.push_back({});
                continue;
            }
            // UseXChrRadio fills every covered cell with the fill character; otherwise each cell
            // shows the macro character that covers it.
            const char32_t code = p.UseXChrRadio ? fillChar : chars[std::size_t(k - 1)];
            const QString character = QString::fromUcs4(&code, 1);
            if (outputs.drawRaster)
                target.textOut(c * cw, r * ch, character);
            // The glyph is recorded even when no raster is drawn, with colour 0 and the micro
            // size.
            ws.AppendPlacedGlyph(c * cw, r * ch, ws.GlyphAngle, 0, micro.size, character);
            line += character;
            cells.push_back({code, 0, false});
        }
        ws.TextPadLines << line;
        QString html;
        // The HTML row is made from the finished text row, one escaped code point at a time;
        // spaces pass through unchanged.
        for (const uint code : line.toUcs4()) {
            const char32_t c32 = char32_t(code);
            html += HtmlEscaped(QString::fromUcs4(&c32, 1));
        }
        ws.HTMLPadLines << html;
        if (outputs.cells)
            outputs.cells->rows.push_back(std::move(cells));
        ws.progress->setValue(r + 1);
        if (!ws.KeepRunning)
            return; // the rows so far are the result
        ws.progress->pumpEvents();
    }
}

// Cuts CharEdit in the panel itself to its first code point, then checks the text length in code
// points against the limit before any output is cleared.
RunOutcome StartASCIIText(Workspace& ws, const CharacterOutputs& outputs) {
    QString scratchError;
    const RunOutcome outcome = RunCommand(ws, RunSpec{}, [&ws, &outputs, &scratchError] {
        Panel& p = ws.panel;
        const QList<uint> fill = p.CharEdit.toUcs4();
        if (fill.size() > 1) {
            const char32_t first = char32_t(fill.front());
            p.CharEdit = QString::fromUcs4(&first, 1);
        }
        const qsizetype length = p.ASCIIText.toUcs4().size();
        if (length > kMaxTextArtLength)
            throw RunRefused(ws.LangText(kMsgTextArtTooLong).arg(length).arg(kMaxTextArtLength));
        if (p.CharEdit.isEmpty())
            throw RunRefused(ws.LangText(kMsgNoFillCharacter));

        GlyphFont macro;
        macro.face = TextArtFace(p.MacroBox, ws.WorkFont.face);
        macro.size = p.MacroSizeBar;
        macro.setBold(p.BoldBox);
        macro.italic = p.ItalicBox;
        macro.color = ws.HTMLTextColor;
        GlyphFont micro = macro;
        micro.face = TextArtFace(p.MicroBox, ws.WorkFont.face);
        micro.size = p.MicroSizeBar;
        micro.color = kBlack;

        ws.TextPadLines.clear();
        ws.HTMLPadLines.clear();
        if (outputs.cells)
            outputs.cells->rows.clear();
        // The head comes before the engine sizes TargetBmp: its table width is that of the
        // raster as the last run left it.
        PrepareHTMLPad(ws, 1);
        RunTextArt(ws, p.ASCIIText, macro, micro, outputs);
        PrepareHTMLPad(ws, 2);
        // The viewer shares the pixels until one side changes them.
        ws.ViewerImage = ws.TargetBmp.image();
        // Only a drawn raster is kept in the scratch store.
        if (outputs.drawRaster)
            scratchError = ws.scratch().keep(ScratchKind::Result, ws.ViewerImage);
    });
    return WithScratchError(outcome, scratchError);
}

} // namespace quill
