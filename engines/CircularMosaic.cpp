#include "engines/CircularMosaic.h"

#include <cmath>

#include "engines/MosaicSizing.h"
#include "engines/TextWalk.h"
#include "raster/GlyphDraw.h"
#include "raster/Random.h"
#include "raster/Rounding.h"
#include "workspace/Messages.h"

namespace quill {

namespace {
// Advances the spiral by one character of relative width q: the angle turns by (kerning + 100)
// percent of q, and the radius is 5 * step times the angle turned so far.
struct Spiral {
    float step;
    float r;
    float phi = 0;
    float q = 0.2f;

    void advance(float width, int kerning) {
        const float r1 = r + step;
        if (r1 > 0) {
            q = width / r1;
            if (q > 1)
                q = 1;
        }
        phi = phi - float(kerning + 100) * q / 100.0f;
        r = std::fabs(step / 0.2f * phi);
    }
    long angleTenths() const { return Round((M_PI - double(phi)) * 1800.0 / M_PI); }
};
} // namespace

void RunCircularMosaic(Workspace& ws, Raster& target, Raster& sample) {
    const Panel& p = ws.panel;
    const MosaicStyle style = StyleOf(p);
    const int w = target.width(), h = target.height();
    const int fontSize = ws.FontSize;
    target.font.size = fontSize;
    const int mw = std::max(1, target.textWidth(u"M"));
    const int mh = target.textHeight(u"M");
    const bool ownMode = ws.ArtMode == kMosaicMode;
    if (ownMode) {
        ws.progress->setText(ws.LangText(kMsgCreatingCircularMosaic) + "...");
        ws.progress->setMax(int(Round(double(w) * h / (double(mw) * mw))));
    }
    Spiral spiral{float(fontSize) / float(p.CircRadBar), float(fontSize) / 2.0f};
    const float maxR = std::sqrt(float(w) * w / 4.0f + float(h) * h / 4.0f);
    TextWalk walk(ws.TextLines);
    int n = 0;
    QString ch;
    while (spiral.r < maxR) {
        ++n;
        walk.advance();
        const char32_t code = walk.position() == 0 ? U' ' : walk.current();
        ch = QString::fromUcs4(&code, 1);
        int width = target.textWidth(ch);
        // A character without width would leave the spiral where it is for ever.
        if (width <= 0)
            width = 1;
        spiral.advance(float(width), p.CircKernBar);
        const double xc = std::sin(double(spiral.phi)) * spiral.r + w / 2.0;
        const double yc = std::cos(double(spiral.phi)) * spiral.r + h / 2.0;
        if (xc > w || xc < 0 || yc > h || yc < 0)
            continue;
        const int angle = ReduceAngle(spiral.angleTenths());
        const int xr = int(Round(xc)), yr = int(Round(yc));
        const CellSample cell = SampleCell(xr, yr, mw, mh, sample, ws.BackgroundColor);
        if (cell.transparent) {
            walk.stepBack();
        } else {
            const float factor = LuminanceFactor(cell.luminance, p.DynamicBar);
            target.font.size = fontSize;
            if (p.FontChangeBar > 0)
                RandomFontChange(target, code, p.FontChangeBar, p.DynWordBox);
            const int xd = xr;
            int size = fontSize;
            int yd = yr;
            switch (p.MatchBox) {
            case 1:
                size = DynamicModeSize(
                    DynamicGlyphSize(xr, yr, ch, target, ws.CharMargins, fontSize, ws.LineDistance),
                    p.DynamicBar);
                yd = int(Round(mh + yc - size));
                break;
            case 2:
                break;
            default:
                size = int(Round(fontSize * double(factor)));
                yd = int(Round(mh + yc - size));
                break;
            }
            if (style == MosaicStyle::Emboss) {
                size = int(Round(size * double(factor) * ((5 - p.DynamicBar) / 10.0 + 1)));
                yd = int(Round(mh + yc - size));
                target.font.color = kBlack;
            } else {
                target.font.color = Color32ToTColor(cell.colour);
            }
            target.font.size = std::max(1, size);
            if (p.CircRotBox)
                target.textOut(xd, yd, ch);
            else
                DrawRotatedText32(target, angle, xd, yd, ws.FontBold, ws.FontItalic, ch);
            ws.AppendPlacedGlyph(xd, yd, p.CircRotBox ? 0 : angle, target.font.color,
                                 target.font.size, ch);
        }
        if (ownMode)
            ws.progress->setValue(n);
        if (!ws.KeepRunning) {
            ws.progress->setValue(0);
            break;
        }
        ws.progress->pumpEvents();
    }
}

QImage PreviewCircularText(const Workspace& ws) {
    const Panel& p = ws.panel;
    const int w = ws.SourceBmp.width(), h = ws.SourceBmp.height();
    Raster preview(w, h);
    preview.clear(0xFFFFFFFF);
    preview.font = ws.WorkFont;
    preview.font.setBold(false);
    preview.font.italic = false;
    const int size = std::max<long>(1, Round(p.FontSizeBar / (p.SizeBar / 2.0)));
    preview.font.size = size;
    Spiral spiral{float(size) / float(p.CircRadBar), float(size) / 2.0f};
    const float maxR = std::sqrt(float(w) * w / 4.0f + float(h) * h / 4.0f);
    QString text;
    while (spiral.r < maxR) {
        if (p.RandCharBox) {
            const char32_t code = char32_t(33 + Random(93));
            text = QString::fromUcs4(&code, 1);
        } else {
            text = QStringLiteral(". ");
        }
        spiral.advance(float(std::max(1, preview.textWidth(text))), p.CircKernBar);
        const long x = Round(std::sin(double(spiral.phi)) * spiral.r + w / 2.0);
        if (x > w || x < 0)
            continue;
        const long y = Round(std::cos(double(spiral.phi)) * spiral.r + h / 2.0);
        if (y > h || y < 0)
            continue;
        if (p.CircRotBox)
            preview.textOut(int(x), int(y), text);
        else
            DrawRotatedText32(preview, int(spiral.angleTenths()), int(x), int(y), ws.FontBold,
                              ws.FontItalic, text);
    }
    return preview.image();
}

CircularLabels SetCircular(const Workspace& ws) {
    return {ws.LangText(35) + QString::asprintf(": %d", ws.panel.CircRadBar),
            ws.LangText(34) + QString::asprintf(": %d", ws.panel.CircKernBar)};
}

} // namespace quill
