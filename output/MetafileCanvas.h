#pragma once
// The drawing canvas of an enhanced metafile, written with libEMF: a current font with its
// colour and escapement, transparent text output and a background fill. One logical unit is
// one pixel of the result.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

#include "raster/Fonts.h"

namespace quill {

class MetafileCanvas {
  public:
    MetafileCanvas(int width, int height);
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isValid() const;

    // The current font; text is drawn in its colour.
    GlyphFont font;
    // Escapement and orientation of the current font, tenths of a degree counter-clockwise.
    int escapement = 0;

    // Fills (0, 0, width, height) with a solid brush.
    void fillBackground(TColor colour);
    // Text with its unrotated top-left corner at (x, y), no background box.
    void textOut(int x, int y, QStringView text);
    // Extents of a text in the current font (unrotated), as the result raster measures them.
    int textWidth(QStringView text) const;
    int textHeight() const;

    // Completes the metafile and returns its bytes, or nothing when it could not be completed.
    // The canvas is closed afterwards.
    QByteArray finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    int width_ = 0;
    int height_ = 0;
};

// Draws `text` turned clockwise by `angle` tenths of a degree about the centre of its text box,
// with that centre at (x, y): the metafile variant of the rotated drawing (Round in the angle
// test and the placement). The canvas keeps the rotated font.
void DrawRotatedTextCanvas(MetafileCanvas& canvas, int angle, int x, int y, bool bold, bool italic,
                           QStringView text);

} // namespace quill
