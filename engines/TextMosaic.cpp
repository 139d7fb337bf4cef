#include "engines/TextMosaic.h"

#include "engines/CircularMosaic.h"
#include "engines/MosaicSizing.h"
#include "engines/ScratchResult.h"
#include "engines/TextWalk.h"
#include "raster/GlyphDraw.h"
#include "raster/Random.h"
#include "raster/Resample.h"
#include "raster/Rounding.h"
#include "workspace/Messages.h"
#include "workspace/SourcePicture.h"
#include "workspace/SourceText.h"

namespace quill {

QString LoadRunText(Workspace& ws) {
    if (ws.panel.QuickBox)
        return UseQuickText(ws);
    return ReadText(ws, ws.TextFileName);
}

void SetEngineType(Workspace& ws, MosaicStyle style) { SetStyle(ws.panel, style); }

void ReadBasicTextData(Workspace& ws) {
    const Panel& p = ws.panel;
    const QSize out = RequireOutputSize(ws, p.SizeBar);
    const qint64 outW = out.width(), outH = out.height();
    // The text comes first so that a run without text is refused before anything changes.
    const QString textError = LoadRunText(ws);
    if (!textError.isEmpty())
        throw RunRefused(textError);
    if (!HasUsableText(ws))
        throw RunRefused(
            ws.LangText(kMsgNoUsableTextLine)
                .arg(ws.panel.QuickBox ? QStringLiteral("QuickText") : ws.TextFileName));

    ws.FontSize = p.FontSizeBar;
    ws.LineDistance = p.LineDistBar;
    ws.SizeMultiplier = p.SizeBar;
    ws.Chaoticness = p.ChaoticBar;

    ws.TargetBmp.font = ws.SourceBmp.font;
    ws.TargetBmp.setSize(int(outW), int(outH));
    if (ws.TargetBmp.isEmpty())
        throw RunRefused(ws.LangText(kMsgNoMemoryForOutput).arg(outW).arg(outH));
    // Filling a large output takes a while: a cancel stops it, and the run draws nothing.
    if (!ws.TargetBmp.clear(TColorToColor32(ws.BackgroundColor), ws.KeepRunning))
        return;

    ws.SampleBmp = ws.SourceBmp;
    // A large enlargement takes a while: a cancel stops it (and the engine after it).
    ResampleBitmap32(ws.SampleBmp, int(outW), int(outH), &ws.KeepRunning);

    const int mw = std::max(1, ws.TargetBmp.textWidth(u"M"));
    const int mh = std::max(1, ws.TargetBmp.textHeight(u"M"));
    ws.Label2 = ws.LangText(71) + QString::asprintf(": %d x %d", int(Round(double(outW) / mw)),
                                                    int(Round(double(outH) / mh)));
}

namespace {
// Draws one character on the target (and, for the Blend style, on the scratch raster) as the
// Normal, Blend and Emboss styles do.
void drawGlyph(Workspace& ws, Raster& target, Raster* scratch, int xd, int yd, QStringView ch,
               Color32 colour, bool antialias) {
    if (ws.GlyphAngle != 0)
        DrawRotatedText32(target, ws.GlyphAngle, xd, yd, ws.FontBold, ws.FontItalic, ch);
    else if (antialias)
        target.renderText(xd, yd, ch, colour);
    else
        target.textOut(xd, yd, ch);
    if (!scratch)
        return;
    scratch->font = target.font;
    if (ws.GlyphAngle != 0)
        DrawRotatedText32(*scratch, ws.GlyphAngle, xd, yd, ws.FontBold, ws.FontItalic, ch);
    else
        scratch->textOut(xd, yd, ch);
}

// The Blend style's finishing: the scratch is inverted and its intensity becomes the target's
// alpha, so characters are see-through in proportion to their lightness.
void blendFinish(Raster& target, Raster& scratch) {
    for (int y = 0; y < target.height(); ++y) {
        Color32* t = target.row(y);
        const Color32* s = scratch.row(y);
        for (int x = 0; x < target.width(); ++x) {
            const Color32 inverted = ~s[x];
            t[x] = (t[x] & 0x00FFFFFF) | (Color32(Intensity32(inverted)) << 24);
        }
    }
}
} // namespace

void RunTextMosaic(Workspace& ws, Raster& target, Raster& sample) {
    const Panel& p = ws.panel;
    const MosaicStyle style = StyleOf(p);
    Raster scratchRaster;
    Raster* scratch = nullptr;
    if (style == MosaicStyle::Blend) {
        scratchRaster.setSize(target.width(), target.height());
        scratch = &scratchRaster;
    }
    const bool ownMode = ws.ArtMode == kMosaicMode;
    if (ownMode)
        ws.progress->setText(ws.LangText(kMsgCreatingTextMosaic) + "...");
    PreProcess(ws, sample);
    if (ownMode)
        ws.progress->setMax(sample.height() - ws.LineDistance);

    const int fontSize = ws.FontSize;
    const int lineDistance = ws.LineDistance;
    const int chaos = ws.Chaoticness;
    TextWalk walk(ws.TextLines);
    QString ch;
    int y = 0;
    while (y < sample.height() - lineDistance) {
        int x = fontSize;
        ch.clear();
        bool retry = false;
        while (x < sample.width() - fontSize) {
            walk.advance();
            int advance = target.textWidth(ch);
            // A transparent cell retries the same character further right; a character
            // without width would retry at the same place for ever.
            if (retry && advance <= 0)
                advance = 1;
            x += advance;
            retry = false;
            char32_t code = U' ';
            if (p.RandCharBox)
                code = char32_t(33 + Random(93));
            else if (walk.position() > 0)
                code = walk.current();
            if (p.WordBox) {
                KeepWordTogether(target, walk.line(), walk.position(), y, x, lineDistance,
                                 fontSize);
                ws.progress->pumpEvents();
            }
            if (walk.position() == 0)
                code = U' ';
            ch = QString::fromUcs4(&code, 1);

            const CellSample cell =
                SampleCell(x, y, fontSize, lineDistance, sample, ws.BackgroundColor);
            if (cell.transparent) {
                walk.stepBack();
                retry = true;
                continue;
            }
            const float factor = LuminanceFactor(cell.luminance, p.DynamicBar);
            target.font.size = fontSize;
            if (p.FontChangeBar > 0)
                RandomFontChange(target, code, p.FontChangeBar, p.DynWordBox);

            int size = fontSize;
            int yd = y;
            switch (p.MatchBox) {
            case 1: // Dynamic
                size = DynamicModeSize(
                    DynamicGlyphSize(x, y, ch, target, ws.CharMargins, fontSize, lineDistance),
                    p.DynamicBar);
                yd = y + lineDistance - size;
                break;
            case 2: // Fixed: the character hangs from the row's top line
                break;
            default: // Luminance: the character stands on the row's bottom line
                size = int(Round(fontSize * double(factor)));
                yd = y + lineDistance - size;
                break;
            }
            int xd = x;
            if (chaos > 0) {
                xd = x + int(Round(chaos - Random(chaos / 2) / 20.0 * size));
                yd = yd + int(Round(chaos - Random(chaos / 2) / 10.0 * size));
            }
            if (yd < 0)
                continue;

            if (style == MosaicStyle::Emboss) {
                size = int(Round(size * double(factor) * ((5 - p.DynamicBar) / 10.0 + 1)));
                yd = y + lineDistance - size;
                target.font.size = std::max(1, size);
                target.font.color = kBlack;
                drawGlyph(ws, target, nullptr, xd, yd, ch, 0xFF000000u, p.HQBox);
            } else {
                target.font.size = std::max(1, size);
                target.font.color = Color32ToTColor(cell.colour);
                drawGlyph(ws, target, scratch, xd, yd, ch, cell.colour, p.HQBox);
            }
            ws.AppendPlacedGlyph(xd, yd, ws.GlyphAngle, target.font.color, target.font.size, ch);
        }
        y += lineDistance;
        if (ownMode)
            ws.progress->setValue(y);
        if (!ws.KeepRunning) {
            ws.progress->setValue(0);
            return; // no Blend finishing
        }
        ws.progress->pumpEvents();
    }
    if (scratch)
        blendFinish(target, *scratch);
}

RunOutcome StartTextMosaic(Workspace& ws) {
    RunSpec spec{ws.LangText(200), ws.LangText(256)};
    QString scratchError;
    RunOutcome outcome = RunCommand(ws, spec, [&ws, &scratchError] {
        ReadBasicTextData(ws);
        ws.TargetBmp.font = ws.WorkFont;
        MeasureCharMargins(ws.TargetBmp.font, ws.CharMargins);
        // A run cancelled while its picture was prepared draws nothing: the result shown before
        // stays (the target is then partly unfilled).
        if (!ws.KeepRunning)
            return;
        if (ws.panel.CircBox)
            RunCircularMosaic(ws, ws.TargetBmp, ws.SampleBmp);
        else
            RunTextMosaic(ws, ws.TargetBmp, ws.SampleBmp);
        ws.progress->setText(ws.LangText(235) + "...");
        if (ws.panel.BlendBtn)
            BlendOverSample(ws.TargetBmp, ws.SampleBmp);
        // The viewer shares the pixels until one side changes them.
        ws.ViewerImage = ws.TargetBmp.image();
        scratchError = ws.scratch().keep(ScratchKind::Result, ws.ViewerImage);
        ws.MosaicReady = true;
    });
    return WithScratchError(outcome, scratchError);
}

} // namespace quill
