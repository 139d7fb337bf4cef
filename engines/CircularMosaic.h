#pragma once
// The circular text mosaic: the characters follow an Archimedean spiral from the centre
// outward, each turned to follow it.
#include <QImage>
#include <memory>

#include "workspace/Workspace.h"

namespace quill {

void RunCircularMosaic(Workspace& ws, Raster& target, Raster& sample);
// The characters' shapes a reduced spiral preview stamps, kept from one preview to the next:
// moving a circle slider changes where the characters go, not what they look like.
class CircularPreviewGlyphs {
  public:
    CircularPreviewGlyphs();
    ~CircularPreviewGlyphs();
    CircularPreviewGlyphs(const CircularPreviewGlyphs&) = delete;
    CircularPreviewGlyphs& operator=(const CircularPreviewGlyphs&) = delete;
    struct Cache;

  private:
    friend QImage PreviewCircularText(const Workspace&, int, CircularPreviewGlyphs*);
    std::unique_ptr<Cache> cache_;
};

// The quick spiral preview, drawn while a circle slider moves. The spiral is laid out at the
// source's size; with `maxSide` > 0 a larger source is drawn reduced to fit maxSide x maxSide,
// each character stamped from its shape in `glyphs` (built when missing): the same spiral at a
// glance, in a few milliseconds where drawing every character of a large picture takes a second.
QImage PreviewCircularText(const Workspace& ws, int maxSide = 0,
                           CircularPreviewGlyphs* glyphs = nullptr);
// The labels of the two circle sliders.
struct CircularLabels {
    QString CircRadLbl, CircKernLbl;
};
CircularLabels SetCircular(const Workspace& ws);

// An angle in tenths of a degree reduced to 0..3599.
inline int ReduceAngle(long a) { return int(((a % 3600) + 3600) % 3600); }

} // namespace quill
