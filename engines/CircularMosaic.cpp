#include "engines/CircularMosaic.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include <QPointF>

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

namespace {
// The preview's texts: ". " (index 0), or one of the random characters '!'..'~' (1..94).
constexpr int kPreviewTexts = 95;
QString PreviewText(int index) {
    if (index == 0)
        return QStringLiteral(". ");
    const char32_t code = char32_t(32 + index);
    return QString::fromUcs4(&code, 1);
}

// A text's ink at full size: the centres of its inked pixels, relative to the point where the
// preview places it (the centre of its text box when turned, the top-left corner when upright).
struct Ink {
    bool made = false;
    std::vector<QPointF> points;
};

// A text's shape at the preview's scale and one angle: coverage 0..255 in a w x h box whose
// top-left corner lies (dx, dy) from the placed point.
struct Stamp {
    bool made = false;
    int dx = 0, dy = 0, w = 0, h = 0;
    std::vector<std::uint8_t> coverage;
};

// What a preview draws with: the font as the preview sets it up, before and after the first
// turned character (which leaves the raster's font turned-bold and italic as the controls say).
struct PreviewFonts {
    GlyphFont initial, turned;
    bool upright;
};

PreviewFonts FontsOf(const Workspace& ws, int size) {
    PreviewFonts f;
    f.initial = ws.WorkFont;
    f.initial.setBold(false);
    f.initial.italic = false;
    f.initial.size = size;
    f.turned = f.initial;
    f.turned.weight = ws.FontBold ? 800 : 400;
    f.turned.italic = ws.FontItalic;
    f.upright = ws.panel.CircRotBox != 0;
    return f;
}
} // namespace

struct CircularPreviewGlyphs::Cache {
    PreviewFonts fonts;
    double scale = 0;
    int bucketTenths = 0, buckets = 0;
    // Advance widths by font (0 initial, 1 turned) and text; -1 until measured.
    std::array<std::array<int, kPreviewTexts>, 2> widths;
    std::array<std::array<Ink, kPreviewTexts>, 2> ink;
    std::vector<Stamp> stamps; // by text and angle bucket, in the turned font
    std::array<Stamp, kPreviewTexts> upright;

    Cache(const PreviewFonts& f, double s) : fonts(f), scale(s) {
        for (auto& w : widths)
            w.fill(-1);
        // Turning a shape by less than half a pixel at its edge does not show: the angles are
        // taken in steps of that size (between 1 and 10 degrees).
        const double extent = std::max(1.0, 1.5 * f.initial.size * s);
        bucketTenths = int(std::clamp(0.5 / extent * 1800.0 / M_PI, 10.0, 100.0));
        buckets = (3600 + bucketTenths - 1) / bucketTenths;
        stamps.resize(std::size_t(kPreviewTexts) * std::size_t(buckets));
    }
    bool matches(const PreviewFonts& f, double s) const {
        return fonts.initial == f.initial && fonts.turned == f.turned &&
               fonts.upright == f.upright && scale == s;
    }
    const GlyphFont& font(int state) const { return state ? fonts.turned : fonts.initial; }

    int width(int state, int text) {
        int& w = widths[std::size_t(state)][std::size_t(text)];
        if (w < 0) {
            Raster measure(1, 1);
            measure.font = font(state);
            w = measure.textWidth(PreviewText(text));
        }
        return w;
    }

    const Ink& inkOf(int state, int text) {
        Ink& ink = this->ink[std::size_t(state)][std::size_t(text)];
        if (ink.made)
            return ink;
        ink.made = true;
        const QString t = PreviewText(text);
        Raster canvas(1, 1);
        canvas.font = font(state);
        const int w = canvas.textWidth(t), h = canvas.textHeight(t);
        const int pad = canvas.font.size + 2; // room for italic overhang and accents
        canvas.setSize(w + 2 * pad, h + 2 * pad);
        canvas.clear(0xFFFFFFFFu);
        canvas.font.color = kBlack;
        // As the full-size preview draws: the turned path through the painter, upright by the
        // plain text output.
        double ox = pad, oy = pad;
        if (fonts.upright) {
            canvas.textOut(pad, pad, t);
        } else {
            canvas.textOutRotated(pad, pad, 0.0, t);
            ox += w / 2.0;
            oy += h / 2.0;
        }
        for (int y = 0; y < canvas.height(); ++y) {
            const Color32* row = canvas.row(y);
            for (int x = 0; x < canvas.width(); ++x)
                if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu)
                    ink.points.emplace_back(x + 0.5 - ox, y + 0.5 - oy);
        }
        return ink;
    }

    // The shape of `text` turned by `angle` tenths of a degree (upright: unturned) at the scale.
    const Stamp& stampOf(int state, int text, long angle) {
        Stamp* stamp = &upright[std::size_t(text)];
        int turned = 0;
        if (!fonts.upright) {
            const int bucket = int(Round(double(ReduceAngle(angle)) / bucketTenths)) % buckets;
            stamp = &stamps[std::size_t(text) * std::size_t(buckets) + std::size_t(bucket)];
            turned = EffectiveRotatedAngle(bucket * bucketTenths, false);
        }
        if (stamp->made)
            return *stamp;
        stamp->made = true;
        const Ink& ink = inkOf(fonts.upright ? 0 : state, text);
        if (ink.points.empty())
            return *stamp;
        const double t = turned * M_PI / 1800.0, c = std::cos(t) * scale, s = std::sin(t) * scale;
        std::vector<QPoint> cells;
        cells.reserve(ink.points.size());
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        for (const QPointF& p : ink.points) {
            const QPoint cell(int(std::floor(p.x() * c - p.y() * s + 0.5)),
                              int(std::floor(p.x() * s + p.y() * c + 0.5)));
            cells.push_back(cell);
            x0 = std::min(x0, cell.x());
            y0 = std::min(y0, cell.y());
            x1 = std::max(x1, cell.x());
            y1 = std::max(y1, cell.y());
        }
        stamp->dx = x0;
        stamp->dy = y0;
        stamp->w = x1 - x0 + 1;
        stamp->h = y1 - y0 + 1;
        // Each inked pixel covers scale x scale of a preview pixel.
        std::vector<double> area(std::size_t(stamp->w) * std::size_t(stamp->h), 0.0);
        for (const QPoint& cell : cells)
            area[std::size_t(cell.y() - y0) * std::size_t(stamp->w) + std::size_t(cell.x() - x0)] +=
                scale * scale;
        stamp->coverage.resize(area.size());
        for (std::size_t i = 0; i < area.size(); ++i)
            stamp->coverage[i] = std::uint8_t(std::lround(std::min(1.0, area[i]) * 255.0));
        return *stamp;
    }
};

CircularPreviewGlyphs::CircularPreviewGlyphs() = default;
CircularPreviewGlyphs::~CircularPreviewGlyphs() = default;

namespace {
// Lays `stamp` with its placed point at (x, y) of `target` in `ink`.
void Blend(Raster& target, const Stamp& stamp, int x, int y, Color32 ink) {
    const int left = x + stamp.dx, top = y + stamp.dy;
    const int ir = RedOf32(ink), ig = GreenOf32(ink), ib = BlueOf32(ink);
    for (int sy = std::max(0, -top); sy < stamp.h && top + sy < target.height(); ++sy) {
        Color32* row = target.row(top + sy);
        const std::uint8_t* cov = &stamp.coverage[std::size_t(sy) * std::size_t(stamp.w)];
        for (int sx = std::max(0, -left); sx < stamp.w && left + sx < target.width(); ++sx) {
            const int a = cov[sx];
            if (a == 0)
                continue;
            const Color32 d = row[left + sx];
            const int r = RedOf32(d), g = GreenOf32(d), b = BlueOf32(d);
            row[left + sx] = MakeColor32(255, r + (ir - r) * a / 255, g + (ig - g) * a / 255,
                                         b + (ib - b) * a / 255);
        }
    }
}
} // namespace

QImage PreviewCircularText(const Workspace& ws, int maxSide, CircularPreviewGlyphs* glyphs) {
    const Panel& p = ws.panel;
    const int w = ws.SourceBmp.width(), h = ws.SourceBmp.height();
    const int size = std::max<long>(1, Round(p.FontSizeBar / (p.SizeBar / 2.0)));
    const double scale =
        maxSide > 0 && std::max(w, h) > maxSide ? double(maxSide) / std::max(w, h) : 1.0;
    if (scale == 1.0) {
        // Small enough to draw every character as the run would.
        Raster preview(w, h);
        preview.clear(0xFFFFFFFF);
        preview.font = ws.WorkFont;
        preview.font.setBold(false);
        preview.font.italic = false;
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

    // The same spiral with the same advances, each character stamped at the reduced scale.
    CircularPreviewGlyphs own;
    CircularPreviewGlyphs& g = glyphs ? *glyphs : own;
    const PreviewFonts fonts = FontsOf(ws, size);
    if (!g.cache_ || !g.cache_->matches(fonts, scale))
        g.cache_ = std::make_unique<CircularPreviewGlyphs::Cache>(fonts, scale);
    CircularPreviewGlyphs::Cache& cache = *g.cache_;
    Raster preview(std::max(1, int(Round(w * scale))), std::max(1, int(Round(h * scale))));
    preview.clear(0xFFFFFFFF);
    const Color32 ink = TColorToColor32(ws.WorkFont.color);
    Spiral spiral{float(size) / float(p.CircRadBar), float(size) / 2.0f};
    const float maxR = std::sqrt(float(w) * w / 4.0f + float(h) * h / 4.0f);
    int state = 0; // the font turns with the first turned character drawn
    while (spiral.r < maxR) {
        const int text = p.RandCharBox ? 1 + Random(93) : 0;
        spiral.advance(float(std::max(1, cache.width(state, text))), p.CircKernBar);
        const long x = Round(std::sin(double(spiral.phi)) * spiral.r + w / 2.0);
        if (x > w || x < 0)
            continue;
        const long y = Round(std::cos(double(spiral.phi)) * spiral.r + h / 2.0);
        if (y > h || y < 0)
            continue;
        if (!fonts.upright)
            state = 1;
        Blend(preview, cache.stampOf(state, text, spiral.angleTenths()), int(Round(x * scale)),
              int(Round(y * scale)), ink);
    }
    return preview.image();
}

CircularLabels SetCircular(const Workspace& ws) {
    return {ws.LangText(35) + QString::asprintf(": %d", ws.panel.CircRadBar),
            ws.LangText(34) + QString::asprintf(": %d", ws.panel.CircKernBar)};
}

} // namespace quill
