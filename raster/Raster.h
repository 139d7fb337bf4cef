#pragma once
// The 32-bit ARGB raster of the engines: a QImage (Format_ARGB32, 96 dpi, blue in the low byte)
// with a current font and font colour, plain and anti-aliased text output and text measurement.
#include <QImage>
#include <QStringView>
#include <atomic>

#include "raster/Color.h"
#include "raster/Fonts.h"

namespace quill {

class Raster {
  public:
    Raster() = default;
    Raster(int width, int height);
    explicit Raster(const QImage& image);

    int width() const { return img_.isNull() ? layout_.width() : img_.width(); }
    int height() const { return img_.isNull() ? layout_.height() : img_.height(); }
    // True without pixels, also for a raster that has only a layout size.
    bool isEmpty() const { return img_.isNull() || img_.width() == 0 || img_.height() == 0; }

    // Resizes the raster; the pixels are cleared to 0 (transparent black).
    void setSize(int width, int height);
    // Gives the raster a size but no pixels, for runs that lay characters out without drawing
    // them (text output only): width() and height() report the size, drawing does nothing and
    // isEmpty() is true. setSize or setImage give it pixels again.
    void setLayoutSize(int width, int height);
    void clear(Color32 color);
    // The same a band of rows at a time, stopping when keepRunning is cleared (a large raster
    // takes a noticeable while to fill): false when it stopped, the rows after the band it was
    // filling left as they were.
    bool clear(Color32 color, const std::atomic<bool>& keepRunning);
    // Takes over another picture's pixels (converted to ARGB32) and keeps the font.
    void setImage(const QImage& image);
    const QImage& image() const { return img_; }
    QImage& image() { return img_; }

    Color32 pixel(int x, int y) const {
        return reinterpret_cast<const Color32*>(img_.constScanLine(y))[x];
    }
    void setPixel(int x, int y, Color32 c) { reinterpret_cast<Color32*>(img_.scanLine(y))[x] = c; }
    Color32* row(int y) { return reinterpret_cast<Color32*>(img_.scanLine(y)); }
    const Color32* row(int y) const {
        return reinterpret_cast<const Color32*>(img_.constScanLine(y));
    }

    // Current font, with its colour (TColor).
    GlyphFont font;

    // Text measurement in the current font: advance width and line height (ascent + descent).
    int textWidth(QStringView text) const;
    int textHeight(QStringView text = {}) const;
    int textAscent() const;

    // Plain text output: the ink takes the font colour, opaque; no anti-aliasing.
    // (x, y) is the top-left corner of the text box.
    void textOut(int x, int y, QStringView text);
    // Anti-aliased text output with a given 32-bit colour.
    void renderText(int x, int y, QStringView text, Color32 color);
    // Plain text output turned clockwise by `degrees` about (x, y), the top-left corner of the
    // unrotated text box.
    void textOutRotated(double x, double y, double degrees, QStringView text);

    // Pixel (x, y) as read with an outer colour of 0 for points outside the raster.
    Color32 pixelOr0(int x, int y) const {
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return 0;
        return pixel(x, y);
    }

  private:
    void drawText(int x, int y, QStringView text, Color32 color, bool antialias);
    QImage img_;
    QSize layout_{0, 0}; // the size of a raster that has no pixels (yet)
};

// Sets the 96-dpi resolution on a picture so that points map to pixels as on the original
// platform (1 pt = 4/3 px).
void SetScreenResolution(QImage& image);

} // namespace quill
