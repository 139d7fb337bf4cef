/*
 * Computes the print preview's geometry and how a picture is scaled, placed and split into sheets.
 * LayOutPage works in picture pixels: it sizes the page as the device page divided by the fit
 * factor, offsets the picture for centring and cuts the page into an n x n grid of tiles.
 * PagePicture renders the picture onto a white page of that size, and SheetTile cuts one tile from
 * it at the common tile size.
 */
#include "output/PrintLayout.h"

#include <QPainter>
#include <algorithm>

#include "raster/Resample.h"
#include "raster/Rounding.h"

namespace quill {

QRect PreviewPlace(bool landscape) {
    const int shortSide = int(Round(kPrintPreviewSide / std::sqrt(2.0))); // 184
    return landscape ? QRect(12, 50, kPrintPreviewSide, shortSide)
                     : QRect(50, 12, shortSide, kPrintPreviewSide);
}

PageOutline OutlineOfPage(bool landscape, int divisions, int side) {
    const int n = ClampDivisions(divisions);
    const int w = side, h = side;
    PageOutline outline;
    // The page's long side spans the square less a margin of 5, its short side less 42.
    const int left = landscape ? 5 : 42, top = landscape ? 42 : 5;
    outline.page = QRect(QPoint(left, top), QPoint(w - left, h - top));
    // Only n - 1 cuts are made each way, so one division draws no ticks.
    for (int a = 1; a < n; ++a) {
        // The cuts along the long side span it less 12, those along the short side less 84.
        const int spanY = landscape ? h - 84 : h - 12, spanX = landscape ? w - 12 : w - 84;
        // Side 260, landscape, two divisions: the page spans (5,42)-(255,218), and the single cut
        // sits at y = 88 + 42 = 130 and x = 124 + 5 = 129.
        const int y = int(Round(double(a) * spanY / n)) + top;
        const int x = int(Round(double(a) * spanX / n)) + left;
        if (landscape) {
            outline.ticks << QLine(0, y, 4, y) << QLine(w, y, w - 5, y);
            outline.ticks << QLine(x, 37, x, 42) << QLine(x, h - 37, x, h - 42);
        } else {
            outline.ticks << QLine(37, y, 41, y) << QLine(w - 37, y, w - 42, y);
            outline.ticks << QLine(x, 0, x, 4) << QLine(x, h, x, h - 5);
        }
    }
    return outline;
}

QString RelativeScaleText(int scalePercent) {
    const int percent = std::clamp(scalePercent, kMinPrintScale, kMaxPrintScale);
    // %2d pads to two places, so numbers under 10 get a leading space.
    return QString::asprintf("%2d%%", percent);
}

int ClampDivisions(int divisions) { return std::clamp(divisions, 1, kMaxPageDivisions); }

int SheetCount(int divisions) {
    const int n = ClampDivisions(divisions);
    return n * n;
}

QSize PageLayout::printedTile() const {
    return {int(Round(tile.width() * tileScale)), int(Round(tile.height() * tileScale))};
}

PageLayout LayOutPage(QSize picture, QSize devicePage, const PrintChoice& choice) {
    const double w = std::max(1, picture.width()), h = std::max(1, picture.height());
    const double pw = std::max(1, devicePage.width()), ph = std::max(1, devicePage.height());
    const int n = ClampDivisions(choice.pageDivisions);
    PageLayout layout;
    // Example: a 1000 x 500 picture on a 2000 x 2000 device page gives fit 2 and a page of 1000 x
    // 1000 picture pixels; centred at 100%, y = 250 and x = 0.
    layout.fit = std::min(pw / w, ph / h);
    // Without centring, the scale percentage is ignored.
    layout.relative = choice.centre
                          ? std::clamp(choice.scalePercent, kMinPrintScale, kMaxPrintScale) / 100.0
                          : 1.0;
    layout.page = {std::max(1, int(Round(pw / layout.fit))),
                   std::max(1, int(Round(ph / layout.fit)))};
    layout.scaledPicture = {std::max(1, int(Round(w * layout.relative))),
                            std::max(1, int(Round(h * layout.relative)))};
    long x = 0, y = 0;
    if (choice.centre) {
        // The page is relatively taller than the picture: the room left over is below it.
        if (ph / pw > h / w)
            y = Round((ph / layout.fit - h) / 2);
        else
            x = Round((pw / layout.fit - w) / 2);
        // A smaller scale moves the picture by half the width and height it lost, keeping it
        // centred: 50% of 1000 wide adds 250.
        x += Round((1 - layout.relative) * w / 2);
        y += Round((1 - layout.relative) * h / 2);
    }
    layout.offset = QPoint(int(x), int(y));
    layout.tile = {std::max(1, int(Round(double(layout.page.width()) / n))),
                   std::max(1, int(Round(double(layout.page.height()) / n)))};
    // With two divisions, each 500 x 500 tile is printed at 4 device pixels per picture pixel,
    // filling the whole 2000 x 2000 sheet.
    layout.tileScale = layout.fit * n;
    // Column by column: every sheet of the left column from the top down, then the next column.
    const double pageW = layout.page.width(), pageH = layout.page.height();
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r) {
            // Edges come from rounding shared boundaries, so tiles meet without gaps but may
            // differ by a pixel from layout.tile.
            const QPoint from(int(Round(pageW * (c - 1) / n)), int(Round(pageH * (r - 1) / n)));
            const QPoint to(int(Round(pageW * c / n)), int(Round(pageH * r / n)));
            layout.tiles << QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
        }
    return layout;
}

QImage PagePicture(const QImage& picture, const PageLayout& layout) {
    QImage page(layout.page, QImage::Format_RGB32);
    page.fill(Qt::white);
    if (picture.isNull())
        return page;
    // Converted to ARGB32 before resampling; the size check skips resampling at 100%.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage scaled =
        source.size() == layout.scaledPicture
            ? source
            : ResampleImage(source, layout.scaledPicture.width(), layout.scaledPicture.height(),
                            ResampleFilter::Lanczos3);
    QPainter painter(&page);
    painter.drawImage(layout.offset, scaled);
    return page;
}

QImage SheetTile(const QImage& page, const PageLayout& layout, int sheet) {
    const QRect source = layout.tiles.value(sheet);
    QImage part = page.copy(source);
    // Uneven tiles are stretched to exactly layout.tile, so every sheet prints at the same size.
    if (part.size() == layout.tile)
        return part;
    return part.scaled(layout.tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace quill
