#pragma once
// A picture with its halved copies, for showing it reduced. Each level is the one above averaged
// over 2 x 2 pixels, so a reduced view shows every pixel's share rather than a sample of them, and
// drawing it reads no more of the picture than it shows: a view of any zoom costs about as much
// as the view's own pixels. The copies add a third to the picture's memory.
#include <QImage>
#include <vector>

namespace quill::ui {

// The picture at half its size (odd sizes round up), each pixel the average of the 2 x 2 pixels
// it covers (of the one or two that an odd edge leaves). The format stays.
QImage HalvePicture(const QImage& picture);

class ImagePyramid {
  public:
    ImagePyramid() = default;
    // Level 0 shares the picture's pixels (32-bit formats); any other format is converted once.
    explicit ImagePyramid(QImage picture);

    const QImage& picture() const { return levels_.empty() ? empty_ : levels_.front(); }
    QSize size() const { return picture().size(); }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    const QImage& level(int i) const { return levels_.at(static_cast<std::size_t>(i)); }

    // Puts `part` into the picture at `at` (clipped to it) and makes the halved copies over that
    // area again: a small change of a large picture costs about the change's own pixels.
    void replace(QPoint at, const QImage& part);

    // Fills `target` (Format_RGB32) with the picture scaled by `scale`: its pixel (0, 0) shows
    // pixel `origin` of the scaled picture. Reductions come from the nearest level at or above
    // the scale, bilinearly; enlargements show each pixel as a block. The alpha channel is not
    // shown: the result is saved as JPEG or BMP, which keep only the colours.
    void render(QImage& target, QPoint origin, double scale) const;

  private:
    std::vector<QImage> levels_;
    QImage empty_;
};

} // namespace quill::ui
