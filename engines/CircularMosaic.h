#pragma once
// The circular text mosaic: the characters follow an Archimedean spiral from the centre
// outward, each turned to follow it.
#include <QImage>

#include "workspace/Workspace.h"

namespace quill {

void RunCircularMosaic(Workspace& ws, Raster& target, Raster& sample);
// The quick spiral preview at the source's size, drawn when a circle slider is released.
QImage PreviewCircularText(const Workspace& ws);
// The labels of the two circle sliders.
struct CircularLabels {
    QString CircRadLbl, CircKernLbl;
};
CircularLabels SetCircular(const Workspace& ws);

// An angle in tenths of a degree reduced to 0..3599.
inline int ReduceAngle(long a) { return int(((a % 3600) + 3600) % 3600); }

} // namespace quill
