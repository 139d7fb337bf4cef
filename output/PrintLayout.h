#pragma once
// The arithmetic of printing a picture over one or more sheets, apart from any window or printer:
// the preview's place, the page outlines with the tick marks of the divisions, the scale of the
// picture relative to the size at which it just fits the page, its place on the page, the page
// picture and the tiles each sheet prints, in the order they are printed.
#include <QImage>
#include <QLine>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace quill {

// The preview's square (the outline's rasters are this big) and the picture's side in it.
constexpr int kPrintOutlineSide = 274;
constexpr int kPrintPreviewSide = 260;
constexpr int kMaxPageDivisions = 16;
// The scale counts in percent of the size at which the picture just fits the page.
constexpr int kMinPrintScale = 10;
constexpr int kMaxPrintScale = 100;

struct PrintChoice {
    bool landscape = true;
    bool centre = false;    // centred at `scalePercent`; otherwise the page is filled
    int scalePercent = 100; // 10..100 of the fitting size, used only when centred
    int pageDivisions = 1;  // 1..16 per side: the picture is spread over n x n sheets
};

// Where the preview sits beside the outline: 260 x 184 at (12, 50) in landscape, 184 x 260 at
// (50, 12) in portrait.
QRect PreviewPlace(bool landscape);

// One page outline as the preview draws it: the rectangle of the page and the tick marks where
// the cuts between the sheets fall, on a raster of `side` x `side` pixels.
struct PageOutline {
    QRect page;
    QList<QLine> ticks;
};
PageOutline OutlineOfPage(bool landscape, int divisions, int side = kPrintOutlineSide);

// The relative scale shown beside the bar: "10%" .. "100%", never more.
QString RelativeScaleText(int scalePercent);
// `divisions` limited to 1..16, and the number of sheets it makes.
int ClampDivisions(int divisions);
int SheetCount(int divisions);

// The whole layout of one print job. A picture and a page must be at least 1 x 1.
struct PageLayout {
    double fit = 0;       // device pixels per picture pixel when the whole picture just fits
    double relative = 1;  // the picture's size relative to that (0.1 .. 1)
    QSize page;           // the page picture, in picture pixels
    QSize scaledPicture;  // the picture at the relative scale
    QPoint offset;        // where it sits on the page picture
    QSize tile;           // one sheet's part of the page picture
    double tileScale = 0; // device pixels per tile pixel
    QList<QRect> tiles;   // each sheet's part of the page picture, in printing order
    // A tile's size on the sheet, in device pixels.
    QSize printedTile() const;
};
PageLayout LayOutPage(QSize picture, QSize devicePage, const PrintChoice& choice);

// The page picture: white, with the picture resized (Lanczos) and placed as the layout says.
QImage PagePicture(const QImage& picture, const PageLayout& layout);
// One sheet's tile of the page picture, stretched to the tile size as the printer takes it.
QImage SheetTile(const QImage& page, const PageLayout& layout, int sheet);

} // namespace quill
