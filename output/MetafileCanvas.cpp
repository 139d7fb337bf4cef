#include "output/MetafileCanvas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "raster/GlyphCache.h"
#include "raster/GlyphDraw.h"
#include "raster/Rounding.h"

// Last: its Windows headers define macros such as min and max.
#include <libEMF/emf.h>
#undef min
#undef max

namespace quill {

namespace {
// libEMF's reference device: 1024 x 768 pixels on 320 x 240 mm, so that a logical unit is
// 1/3.2 mm. The frame (in 0.01 mm) is chosen so that the metafile spans width x height units.
constexpr double kFramePerUnit = 100.0 / 3.2;

COLORREF colorRef(TColor c) { return RGB(RedOf(c), GreenOf(c), BlueOf(c)); }

// A font of the system's logical-font record: height in pixels (negative: the em size) from
// points at 96 dpi, as the toolkit's font size does.
int fontHeight(int points) { return -int((points * 96 + 36) / 72); }
} // namespace

struct MetafileCanvas::Impl {
    char* buffer = nullptr;
    std::size_t length = 0;
    FILE* stream = nullptr;
    HDC dc = 0;
    HFONT font = 0;
    GlyphFont selected;
    int selectedEscapement = 0;
    bool hasFont = false;
    TColor textColour = 0;
    bool hasColour = false;

    ~Impl() {
        if (dc) {
            HENHMETAFILE m = CloseEnhMetaFileWithFILE(dc);
            DeleteEnhMetaFile(m);
        }
        if (font)
            DeleteObject(font);
        if (stream)
            std::fclose(stream);
        std::free(buffer);
    }
};

MetafileCanvas::MetafileCanvas(int width, int height)
    : d_(std::make_unique<Impl>()), width_(std::max(1, width)), height_(std::max(1, height)) {
    // libEMF writes to a FILE; a memory stream lets the finished file go through AtomicFile.
    d_->stream = open_memstream(&d_->buffer, &d_->length);
    if (!d_->stream)
        return;
    const RECT frame{0, 0, LONG(Round(width_ * kFramePerUnit)),
                     LONG(Round(height_ * kFramePerUnit))};
    d_->dc = CreateEnhMetaFileWithFILEA(0, d_->stream, &frame, "Quillomat Pro 4\0Result\0");
    if (d_->dc)
        SetBkMode(d_->dc, TRANSPARENT);
}

MetafileCanvas::~MetafileCanvas() = default;

bool MetafileCanvas::isValid() const { return d_ && d_->dc; }

void MetafileCanvas::fillBackground(TColor colour) {
    if (!isValid())
        return;
    HBRUSH brush = CreateSolidBrush(colorRef(colour));
    HGDIOBJ oldPen = SelectObject(d_->dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(d_->dc, brush);
    // With no pen the rectangle's right and bottom edges are exclusive.
    Rectangle(d_->dc, 0, 0, width_ + 1, height_ + 1);
    SelectObject(d_->dc, oldBrush);
    SelectObject(d_->dc, oldPen);
    DeleteObject(brush);
}

void MetafileCanvas::textOut(int x, int y, QStringView text) {
    if (!isValid() || text.isEmpty())
        return;
    // A font record only when the font changes, so that runs of equal characters stay small.
    const GlyphFont& last = d_->selected;
    const bool sameFont = d_->hasFont && last.face == font.face && last.size == font.size &&
                          last.weight == font.weight && last.italic == font.italic &&
                          d_->selectedEscapement == escapement;
    if (!sameFont) {
        LOGFONTW lf{};
        lf.lfHeight = fontHeight(font.size);
        lf.lfEscapement = escapement;
        lf.lfOrientation = escapement;
        // 800 for the rotated drawing's bold, 700 for a bold font, else the default weight.
        lf.lfWeight = font.weight >= 800 ? 800 : (font.weight >= 600 ? 700 : 0);
        lf.lfItalic = font.italic ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        const QString face = font.face.left(LF_FACESIZE - 1);
        for (int i = 0; i < face.size(); ++i)
            lf.lfFaceName[i] = WCHAR(face.at(i).unicode());
        HFONT created = CreateFontIndirectW(&lf);
        SelectObject(d_->dc, created);
        if (d_->font)
            DeleteObject(d_->font);
        d_->font = created;
        d_->selected = font;
        d_->selectedEscapement = escapement;
        d_->hasFont = true;
    }
    if (!d_->hasColour || d_->textColour != font.color) {
        SetTextColor(d_->dc, colorRef(font.color));
        d_->textColour = font.color;
        d_->hasColour = true;
    }
    std::vector<WCHAR> units(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        units[std::size_t(i)] = WCHAR(text.at(i).unicode());
    TextOutW(d_->dc, x, y, units.data(), int(units.size()));
}

int MetafileCanvas::textWidth(QStringView text) const {
    if (text.isEmpty())
        return 0;
    FontEntry& e = FontEntryFor(font);
    if (char32_t ch = SingleCodePoint(text))
        return e.advance(ch);
    return e.metrics().horizontalAdvance(text.toString());
}

int MetafileCanvas::textHeight() const { return FontEntryFor(font).height(); }

QByteArray MetafileCanvas::finish() {
    if (!isValid())
        return {};
    if (d_->font) {
        SelectObject(d_->dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(d_->font);
        d_->font = 0;
    }
    HENHMETAFILE m = CloseEnhMetaFileWithFILE(d_->dc);
    d_->dc = 0;
    DeleteEnhMetaFile(m);
    std::fflush(d_->stream);
    const QByteArray bytes(d_->buffer, qsizetype(d_->length));
    // Shorter than the metafile header: the library could not complete it.
    return bytes.size() < 88 ? QByteArray() : bytes;
}

void DrawRotatedTextCanvas(MetafileCanvas& canvas, int angle, int x, int y, bool bold, bool italic,
                           QStringView text) {
    const int a = EffectiveRotatedAngle(angle, false);
    const float t = float(a * M_PI / 1800.0);
    canvas.font.weight = bold ? 800 : 400;
    canvas.font.italic = italic;
    canvas.escapement = -a;
    const double w = canvas.textWidth(text);
    const double h = canvas.textHeight();
    const long xo = Round(x - (std::cos(t) * w / 2 - std::sin(t) * h / 2));
    const long yo = Round(y - (std::sin(t) * w / 2 + std::cos(t) * h / 2));
    canvas.textOut(int(xo), int(yo), text);
}

} // namespace quill
