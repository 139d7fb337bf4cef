/*
 * Paints characters onto the painting layer of the crazy view, each coloured from ProcessView at
 * CrazyPoint. StartCrazyArt prepares the view and the colour source (the opaque picture,
 * PreProcess, then an optional effect base), and then calls RunCrazyAutomation. The automation
 * walks a jittered grid and calls PaintCrazyGlyph at each point whose colour passes the saturation
 * and luminance limits. PaintCrazyGlyph hands each step to PaintCrazyWordStep when PenMode is not
 * 0. The shared state lives in the Workspace: CrazyMouseDown gates painting, CrazyAutoRunning
 * blocks a second automation, and WordCharIndex, WordPrevPoint and WordStepCount carry the word
 * writing from one step to the next.
 */
#include "engines/CrazyArt.h"

#include <cmath>

#include "engines/ScratchResult.h"
#include "raster/Effects.h"
#include "raster/GlyphDraw.h"
#include "raster/Imaging.h"
#include "raster/Random.h"
#include "raster/Rounding.h"
#include "workspace/DrawingViews.h"
#include "workspace/OutputSize.h"
#include "workspace/SourcePicture.h"

namespace quill {

// Each channel is scaled to 0..99 before the maximum and minimum are taken, so v is the largest
// scaled channel and s is (hi - lo) * 99 / hi with integer division. For example, red 255, green
// 128 and blue 0 scale to 99, 50 and 0, which gives v 99 and s 99. Black gives s 0 rather than a
// division by zero.
CrazyHSV CrazyHSVOf(Color32 c) {
    auto scaled = [](int v) { return int(Round(v / 255.0 * 99)); };
    const int r = scaled(RedOf32(c)), g = scaled(GreenOf32(c)), b = scaled(BlueOf32(c));
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    return {hi == 0 ? 0 : (hi - lo) * 99 / hi, hi};
}

// This is the six-sector HSV to RGB conversion, with saturation and value taken as fractions of
// 99. For example, hue 120, sat 99 and val 99 give h 2, sector 2 and f 0, so p is 0 and t is 0,
// and the result is (0, 255, 0).
TColor HSVBoxColor(int hue, int sat, int val) {
    const double s = std::clamp(sat, 0, 99) / 99.0, v = std::clamp(val, 0, 99) / 99.0;
    // In C++, % keeps the sign of the dividend, so adding 360 and taking the modulo again brings
    // negative hues into 0..359: -30 becomes 330.
    const double h = ((hue % 360 + 360) % 360) / 60.0;
    const int sector = int(h);
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // These defaults are sector 0. Because h is below 6, sector is always 0..5.
    double r = v, g = t, b = p;
    switch (sector) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        break;
    }
    auto byte = [](double x) { return int(Round(x * 255)); };
    return MakeTColor(byte(r), byte(g), byte(b));
}

namespace {

// Darker pixels widen the size range downward and upward by the lumen effect.
int crazyGlyphSize(const Panel& p, Color32 colour) {
    const int f = p.FontSizeBar4, sv = p.SizeVariationBar;
    // No variation returns the panel size and draws no random number.
    if (sv == 0)
        return f;
    // The darkness (99 - v) times SensitivityBar is t. It lowers the small end by t / 20000 and
    // raises the large end by t / 10000. With f 20 and sv 100, a white pixel gives t 0, lo 10 and
    // hi 40. A black pixel at sensitivity 50 gives t 4950, lo Round(7.525) = 8 and hi Round(59.8)
    // = 60.
    const double t = double(99 - CrazyHSVOf(colour).v) * p.SensitivityBar;
    const long lo = Round((1 - t / 20000) * (f * sv / 200.0));
    const long hi = Round((1 + t / 10000) * (f * sv / 50.0));
    return int(lo + Random(int(hi - lo)));
}

TColor crazyColour(const Workspace& ws, Color32 colour) {
    const Panel& p = ws.panel;
    // RB1 is tested first, so it wins when both radio flags are set. The fallback is the source
    // pixel's own colour.
    if (p.RB1)
        return HSVBoxColor(p.HSVHue, p.HSVSat, p.HSVVal);
    if (p.RB2) {
        // The three draws are separate statements, so red, green and blue always take the random
        // numbers in that order. As arguments of one call, their order would be unspecified.
        const int r = Random(255);
        const int g = Random(255);
        const int b = Random(255);
        return MakeTColor(r, g, b);
    }
    return Color32ToTColor(colour);
}

} // namespace

void PaintCrazyGlyph(Workspace& ws) {
    if (!ws.CrazyMouseDown)
        return;
    const Panel& p = ws.panel;
    const int x = ws.CrazyPoint.x(), y = ws.CrazyPoint.y();
    const Color32 colour = ws.ProcessView.pixelOr0(x, y);
    // A size of 0 (small sizes at little variation) would fall back to the toolkit's default
    // size; the smallest character drawn is one point.
    const int size = std::max(1, crazyGlyphSize(p, colour));
    Raster& canvas = ws.CrazyImgEn.canvas();
    // The higher FontChangeBar3, the more often a new face is drawn. The bar is tested first, so 0
    // draws no random number. The chosen face stays in WorkFont for the glyphs after this one.
    if (p.FontChangeBar3 > 0 && Random(10) < p.FontChangeBar3)
        ws.WorkFont.face = FontList()[Random(kRandomFontFaces)];
    canvas.font = ws.WorkFont;
    canvas.font.size = size;

    // The shade lies ShadeSizeBar percent of the glyph size away, in direction ShadeAngleBar: sin
    // gives x and cos gives y. For example, size 40, ShadeSizeBar 25 and angle 90 give d 10 and an
    // offset of (10, 0), so the shade is drawn 10 pixels to the left.
    const double d = p.ShadeSizeBar * size / 100.0;
    const double theta = p.ShadeAngleBar * M_PI / 180.0;
    ws.ShadeOffset = QPoint(int(Round(std::sin(theta) * d)), int(Round(std::cos(theta) * d)));

    canvas.font.color = crazyColour(ws, colour);
    // The shade temporarily replaces the font colour, so the glyph's colour is kept here and
    // restored afterwards.
    const TColor glyphColour = canvas.font.color;
    // Word mode shares the size, face and colour set above, but not the random character, the
    // angle variation or the shade.
    if (ws.PenMode != 0) {
        PaintCrazyWordStep(ws, canvas);
        return;
    }
    // The character code is 33 ('!') plus a random offset.
    const char16_t code = char16_t(33 + Random(93));
    const QString ch(QChar{code});
    int angle = p.FontAngleBar;
    // The variation spreads AngleVariationBar * 1.8 degrees to each side of FontAngleBar. For
    // example, bar 50 gives w 90, so the angle starts 90 degrees below the base. Angles are passed
    // on in tenths of a degree.
    if (p.AngleVariationBar != 0) {
        const int w = int(Round(p.AngleVariationBar * 1.8));
        angle = p.FontAngleBar - w + Random(2 * w);
    }
    // The shade is drawn and recorded before the glyph, so the glyph lies on top of it both on the
    // canvas and in the placed list.
    if (p.CBShade) {
        const int sx = x - ws.ShadeOffset.x(), sy = y - ws.ShadeOffset.y();
        canvas.font.color = ws.ShadeColor;
        DrawRotatedTextBitmap(canvas, angle * 10, sx, sy, ws.FontBold, ws.FontItalic, ch);
        ws.AppendPlacedGlyph(sx, sy, angle * 10, ws.ShadeColor, size, ch);
        canvas.font.color = glyphColour;
    }
    DrawRotatedTextBitmap(canvas, angle * 10, x, y, ws.FontBold, ws.FontItalic, ch);
    ws.AppendPlacedGlyph(x, y, angle * 10, glyphColour, size, ch);
}

// WordCharIndex is a 1-based position in WordEdit. The first step of a stroke only records the
// start point. Each later step draws the current character, turned along the move from the
// previous point, and then advances.
void PaintCrazyWordStep(Workspace& ws, Raster& canvas) {
    const Panel& p = ws.panel;
    const QString& text = p.WordEdit;
    if (ws.WordCharIndex < 1 || ws.WordCharIndex > text.size()) {
        ws.CrazyMouseDown = false; // nothing (left) to write
        return;
    }
    const QString c = text.mid(ws.WordCharIndex - 1, 1);
    const int x = ws.CrazyPoint.x(), y = ws.CrazyPoint.y();
    const int px = ws.WordPrevPoint.x(), py = ws.WordPrevPoint.y();
    // With kerning on, the pen must travel at least the character's width, scaled by k, before the
    // character is placed; until then the step does nothing. For example, KernBar 3 gives k 0.8,
    // so a character 12 pixels wide needs 15 pixels of travel.
    if (p.CBKern) {
        const double k = 1 - p.KernBar / 15.0;
        const double dist = std::sqrt(double(y - py) * (y - py) + double(x - px) * (x - px)) * k;
        if (dist < canvas.textWidth(c))
            return;
    }
    // The angle is atan2 of the move, in tenths of a degree. A vertical move (x == px) always
    // gives 900, whether the pen goes up or down.
    const int angle =
        x == px ? 900 : int(Round(std::atan2(double(y - py), double(x - px)) * 1800 / M_PI));
    const bool first = ws.WordStepCount == 0;
    if (!first)
        DrawRotatedTextBitmap(canvas, angle, x, y, ws.FontBold, ws.FontItalic, c);
    ws.WordPrevPoint = QPoint(x, y);
    ++ws.WordStepCount;
    if (first)
        return; // the first step of a stroke only records where it starts
    ++ws.WordCharIndex;
    // After the last character, painting stops until CrazyMouseDown is set again.
    if (ws.WordCharIndex > text.size())
        ws.CrazyMouseDown = false;
}

// The counts are width * 2 / fontSize * amount / 100, each at least 1, and font sizes below 1
// count as 1. For example, width 800, font 20 and amount 50 give 40 columns of 20 pixels.
CrazyGrid CrazyAutomationGrid(int width, int height, int fontSize, int amount) {
    CrazyGrid g;
    const double f = std::max(1, fontSize);
    g.cols = std::max(1L, Round(width * 2 / f * amount / 100));
    g.rows = std::max(1L, Round(height * 2 / f * amount / 100));
    g.stepX = int(Round(double(width) / g.cols));
    g.stepY = int(Round(double(height) / g.rows));
    return g;
}

// The CrazyAutoRunning flag makes a call during a running automation (pumpEvents lets other events
// run) return at once. Both loops include their last index, so the right and bottom edges of the
// grid get points too. Each point moves by one random draw subtracted and one added.
void RunCrazyAutomation(Workspace& ws) {
    if (ws.CrazyAutoRunning)
        return;
    ws.CrazyAutoRunning = true;
    const Panel& p = ws.panel;
    const int f = p.FontSizeBar4;
    const int w = ws.SourceBmp.width(), h = ws.SourceBmp.height();
    const CrazyGrid grid = CrazyAutomationGrid(w, h, f, p.AmountBar);
    const int lumLimit = p.LumLimitBar, satLimit = p.SatLimitBar;

    ws.CrazyMouseDown = true;
    ws.CrazyImgEn.saveUndo();
    ws.progress->setMax(grid.cols);
    // A run with an explicit seed stays repeatable.
    if (!RandomSeededExplicitly())
        SeedRandomFromClock();

    bool stopped = false;
    for (int col = 0; col <= grid.cols && !stopped; ++col) {
        for (int row = 0; row <= grid.rows; ++row) {
            // r1 and r3 are separate statements, so the two draws for each coordinate come in a
            // fixed order.
            const int r1 = Random(2 * f);
            const int x = col * grid.stepX - r1 + Random(2 * f);
            const int r3 = Random(2 * f);
            const int y = row * grid.stepY - r3 + Random(2 * f);
            ws.CrazyPoint = QPoint(x, y);
            // CrazyPoint is set before this test, so it may hold a point outside the picture when
            // the loop goes on.
            if (x < 0 || x >= w || y < 0 || y >= h)
                continue;
            // A fully transparent source pixel (black in the alpha mask, which is SourceBmp's
            // alpha channel).
            if (AlphaOf32(ws.SourceBmp.pixel(x, y)) == 0)
                continue;
            const CrazyHSV hsv = CrazyHSVOf(ws.ProcessView.pixelOr0(x, y));
            // Below means both low saturation and low value. These colours are skipped, unless
            // InvertBox is set, in which case only they are painted.
            const bool below = hsv.s < satLimit && hsv.v < lumLimit;
            if (p.InvertBox ? below : !below)
                PaintCrazyGlyph(ws);
            // Progress moves once per column, at its last row.
            if (row == grid.rows)
                ws.progress->setValue(col);
            // A stop ends both loops: the outer condition reads stopped.
            if (!ws.KeepRunning) {
                ws.progress->setValue(0);
                stopped = true;
                break;
            }
            ws.progress->pumpEvents();
        }
    }
    // Both flags are cleared on a normal end and on a stop alike.
    ws.CrazyMouseDown = false;
    ws.CrazyAutoRunning = false;
}

// IntensityBar is passed to each filter in its own sense: the posterize argument, the
// isolated-pixel argument after dithering, gamma n / 3 before the edges, or the sharpen strength.
// Other FilterBox values leave the picture as it is.
void ApplyEffectBase(const Panel& panel, QImage& picture) {
    const int n = panel.IntensityBar;
    switch (panel.FilterBox) {
    case 1: // Posterize
        Posterize(picture, n);
        break;
    case 2: // Dither
        DitherFloydSteinberg(picture);
        RemoveIsolatedPixels(picture, n);
        break;
    case 3: // Photocopy: edges come out dark on light
        GammaCorrect(picture, n / 3.0);
        SobelEdges(picture);
        Negative(picture);
        break;
    case 4: { // Sharpen
        TFilter filter;
        MakeSharpenFilter(filter, n);
        Convolve3x3(picture, filter);
        break;
    }
    default:
        break;
    }
}

// The work runs inside RunCommand. scratchError is captured by reference and merged afterwards by
// WithScratchError, so a failure to keep the painting is reported only when the run had no error
// of its own.
RunOutcome StartCrazyArt(Workspace& ws) {
    RunSpec spec{ws.LangText(231), ws.LangText(234), false};
    QString scratchError;
    const RunOutcome outcome = RunCommand(ws, spec, [&ws, &scratchError] {
        RequireSourcePicture(ws);
        // A view that does not belong to this picture is set up first.
        if (ws.CrazyImgEn.layerCount() < 2 || ws.CrazyImgEn.width() != ws.SourceBmp.width() ||
            ws.CrazyImgEn.height() != ws.SourceBmp.height())
            ResetCrazyView(ws);
        // PlacedCount is reset only when a new list starts, so later runs add to the glyphs
        // already placed.
        if (!ws.CrazyListStarted) {
            ws.PlacedCount = 0;
            ws.CrazyListStarted = true;
        }
        ws.CrazyImgEn.setCurrent(kPaintingLayer);
        if (ws.CrazyScratchValid && !ws.CrazyPaintedByHand) {
            // The painting as the last run left it, without a texture laid over it since. When
            // that copy is lost, going on would paint over the texture: the run is refused.
            // Painting by hand since then is kept: the run goes on from the canvas.
            const ScratchCopy kept = ws.scratch().take(ScratchKind::Crazy);
            if (!kept.error.isEmpty())
                throw RunRefused(kept.error);
            // A kept image of another size is ignored, and the canvas stays as it is.
            if (kept.image.size() == ws.SourceBmp.image().size())
                ws.CrazyImgEn.setPicture(kPaintingLayer, kept.image);
        }
        ws.FontSize = ws.panel.FontSizeBar4;
        // The colour source: the picture without its transparency, colour-corrected, filtered.
        ws.ProcessView.setImage(OpaquePicture(ws.SourceBmp.image()));
        PreProcess(ws, ws.ProcessView);
        if (ws.panel.FilterBox > 0) {
            QImage picture = ws.ProcessView.image();
            ws.ProcessView.setImage(QImage()); // let the filter work without a second copy
            ApplyEffectBase(ws.panel, picture);
            ws.ProcessView.setImage(picture);
        }
        ws.progress->setText(ws.LangText(239) + "...");
        RunCrazyAutomation(ws);
        ws.CrazyImgEn.setCurrent(kPaintingLayer);
        scratchError = ws.scratch().keep(ScratchKind::Crazy, ws.CrazyImgEn.canvas().image());
        // The next run restores from scratch only if this keep succeeded, and only if nothing has
        // been painted by hand since.
        ws.CrazyScratchValid = scratchError.isEmpty();
        ws.CrazyPaintedByHand = false;
    });
    return WithScratchError(outcome, scratchError);
}

// Panel percentages map onto the 60-pixel box by 0.6, with value growing upward, so y is at(100 -
// l). Without InvertBox, one rectangle covers the low-saturation, low-value corner: l 50 and s 30
// give (0, 30, 18, 30). With InvertBox, the top band and the bottom area right of the saturation
// limit are covered.
LimitOverlay SatLumHideImage(const Workspace& ws) {
    const int l = ws.panel.LumLimitBar, s = ws.panel.SatLimitBar;
    auto at = [](double units) { return int(Round(units * 0.6)); };
    LimitOverlay o;
    o.LumLimitLbl = ws.LangText(102) + QString::asprintf(": %d", l) + "%";
    o.SatLimitLbl = ws.LangText(110) + QString::asprintf(": %d", s) + "%";
    if (!ws.panel.InvertBox) {
        o.HSVImg_1 = QRect(0, at(100 - l), at(s), at(l));
        o.HSVImg_2 = QRect(0, 0, 0, 0);
    } else {
        o.HSVImg_1 = QRect(0, 0, 60, at(100 - l));
        o.HSVImg_2 = QRect(at(s), at(100 - l), at(100 - s), at(l));
    }
    return o;
}

} // namespace quill
