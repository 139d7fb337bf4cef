/*
 * Rebuilds the current result as vector text from the placed glyphs. VectorCanvasSize gives the
 * canvas size, and both writers refuse an empty one. WriteMetaFile replays the glyphs on a
 * MetafileCanvas. BuildSVG writes one text element per glyph into a byte buffer. Both walk
 * PlacedGlyphs from index 1 to PlacedCount, draw a glyph rotated in the crazy mode or when its
 * angle is non-zero, and save through SaveFileAtomically.
 */
#include "output/VectorExport.h"

#include <cmath>
#include <cstdio>

#include "output/MetafileCanvas.h"
#include "output/PictureExport.h"
#include "raster/GlyphCache.h"
#include "raster/GlyphDraw.h"
#include "raster/Rounding.h"
#include "raster/SaveFile.h"
#include "workspace/Messages.h"

namespace quill {

namespace {
bool drawsRotated(const Workspace& ws, const TPlaced& g) {
    return ws.ArtMode == kCrazyMode || g.Angle != 0;
}
} // namespace

QSize VectorCanvasSize(const Workspace& ws) {
    const QImage picture = ModePicture(ws);
    // The crazy and draw modes take their size from their own pictures; every other mode uses the
    // size of ModePicture's picture.
    if (ws.ArtMode == kCrazyMode || ws.ArtMode == kDrawMode)
        return ws.ArtMode == kCrazyMode ? QSize(ws.CrazyImgEn.width(), ws.CrazyImgEn.height())
                                        : QSize(ws.DrawImgEn.width(), ws.DrawImgEn.height());
    return picture.size();
}

QString SaveAsMetaFile(const Workspace& ws, const QString& fileName, int filterIndex,
                       QString* written) {
    (void)filterIndex; // both filters of the dialog write an enhanced metafile
    const QString path = WithoutExtension(fileName) + ".emf";
    const QString e = WriteMetaFile(ws, path);
    if (e.isEmpty() && written)
        *written = path;
    return e;
}

QString WriteMetaFile(const Workspace& ws, const QString& path) {
    const QSize size = VectorCanvasSize(ws);
    if (size.isEmpty())
        return ws.LangText(kMsgNoResultToSave).arg(path);
    MetafileCanvas canvas(size.width(), size.height());
    canvas.font = ws.FontDlg;
    canvas.fillBackground(ws.BackgroundColor);
    // Index 0 of PlacedGlyphs is never drawn; glyphs are replayed in placement order, so later
    // ones cover earlier ones.
    for (int i = 1; i <= ws.PlacedCount; ++i) {
        const TPlaced& g = ws.PlacedGlyphs[std::size_t(i)];
        canvas.font.color = TColor(g.Color);
        canvas.font.size = g.Size;
        if (drawsRotated(ws, g)) {
            DrawRotatedTextCanvas(canvas, g.Angle, g.X, g.Y, ws.FontBold, ws.FontItalic, g.Text);
        } else {
            // A rotated glyph before this one may have changed the escapement, so it is reset to
            // draw this glyph level.
            canvas.escapement = 0;
            canvas.textOut(g.X, g.Y, g.Text);
        }
    }
    // Validity is checked only after drawing, so a canvas that never started is reported as such
    // rather than saved empty.
    if (!canvas.isValid())
        return ws.LangText(kMsgMetafileNotStarted).arg(path);
    const QByteArray bytes = canvas.finish();
    if (bytes.isEmpty())
        return ws.LangText(kMsgMetafileNotCompleted).arg(path);
    return SaveFileAtomically(path, bytes);
}

namespace {
// printf into bytes: the page is built from many small pieces, so no QString round trips.
template <typename... Args> QByteArray printfBytes(const char* format, Args... args) {
    // Pieces longer than 255 bytes are cut short: snprintf returns the full length, which is
    // clamped to what the buffer holds; a negative result gives an empty array.
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return QByteArray(buffer, std::clamp(n, 0, int(sizeof buffer) - 1));
}

void appendEscaped(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Control characters are not allowed in XML at all.
            if (c.unicode() < 0x20)
                out += ' ';
            else
                out += QString(c).toUtf8();
        }
    }
}

QByteArray hexColour(TColor c) {
    return printfBytes("#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
}

// Builds a CSS family list: the quoted face, then the face it resolves to when that differs
// ignoring case, then sans-serif; "Foo" resolving to "Bar" gives 'Foo', 'Bar', sans-serif.
QByteArray fontFamily(const QString& face) {
    QByteArray out;
    appendEscaped(out, face);
    const QString resolved = ResolvedFamily(face);
    QByteArray family = "'" + out + "'";
    if (!resolved.isEmpty() && resolved.compare(face, Qt::CaseInsensitive) != 0) {
        QByteArray r;
        appendEscaped(r, resolved);
        family += ", '" + r + "'";
    }
    return family + ", sans-serif";
}
} // namespace

QString SaveAsSVG(const Workspace& ws, const QString& fileName) {
    QByteArray page;
    if (const QString e = BuildSVG(ws, fileName, page); !e.isEmpty())
        return e;
    return SaveFileAtomically(fileName, page);
}

QString BuildSVG(const Workspace& ws, const QString& fileName, QByteArray& out) {
    const QSize size = VectorCanvasSize(ws);
    if (size.isEmpty())
        return ws.LangText(kMsgNoResultToSave).arg(fileName);
    out.clear();
    out.reserve(200 + qsizetype(ws.PlacedCount) * 150);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += printfBytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" "
                       "height=\"%d\" viewBox=\"0 0 %d %d\">\n",
                       size.width(), size.height(), size.width(), size.height());
    out += printfBytes("<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"", size.width(),
                       size.height()) +
           hexColour(ws.BackgroundColor) + "\"/>\n";
    // One face for every character, as in the metafile; style and weight on the group.
    GlyphFont font = ws.FontDlg;
    out += "<g font-family=\"" + fontFamily(font.face) + "\"" +
           (ws.FontItalic ? " font-style=\"italic\"" : "") + " xml:space=\"preserve\">\n";
    for (int i = 1; i <= ws.PlacedCount; ++i) {
        const TPlaced& g = ws.PlacedGlyphs[std::size_t(i)];
        font.size = g.Size;
        const bool rotated = drawsRotated(ws, g);
        // Rotated glyphs take weight 800 or 400 from the bold flag; unrotated ones keep the dialog
        // font's weight.
        font.weight = rotated ? (ws.FontBold ? 800 : 400) : ws.FontDlg.weight;
        font.italic = ws.FontItalic;
        FontEntry& e = FontEntryFor(font);
        int x = g.X, y = g.Y, angle = 0;
        if (rotated) {
            // The placement of the rotated drawing: the box's corner from its centre.
            angle = EffectiveRotatedAngle(g.Angle, false);
            const float t = float(angle * M_PI / 1800.0);
            const double w = SingleCodePoint(g.Text) ? e.advance(SingleCodePoint(g.Text))
                                                     : e.metrics().horizontalAdvance(g.Text);
            const double h = e.height();
            x = int(Round(g.X - (std::cos(t) * w / 2 - std::sin(t) * h / 2)));
            y = int(Round(g.Y - (std::sin(t) * w / 2 + std::cos(t) * h / 2)));
        }
        // Points to CSS pixels at 96 per inch, plus half a unit before truncation: size 12 gives
        // (1152+36)/72 = 16.
        const int px = int((g.Size * 96 + 36) / 72);
        // SVG places text by its baseline, so the ascent is added to the box's top.
        out += printfBytes("<text x=\"%d\" y=\"%d\" font-size=\"%d\"", x, y + e.ascent(), px);
        if (font.weight >= 600)
            out += printfBytes(" font-weight=\"%d\"", font.weight >= 800 ? 800 : 700);
        out += " fill=\"" + hexColour(TColor(g.Color)) + "\"";
        if (angle != 0)
            out += printfBytes(" transform=\"rotate(%g %d %d)\"", angle / 10.0, x, y);
        out += '>';
        appendEscaped(out, g.Text);
        out += "</text>\n";
    }
    out += "</g>\n</svg>\n";
    return {};
}

} // namespace quill
