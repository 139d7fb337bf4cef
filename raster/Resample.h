#pragma once
#include <QImage>

#include "raster/Raster.h"

namespace quill {

enum class ResampleFilter { Lanczos3, Triangle };

// Resizes a 32-bit picture with all four channels resampled.
QImage ResampleImage(const QImage& source, int newWidth, int newHeight, ResampleFilter filter);

// The raster replaced by itself resized with a Lanczos kernel of radius 3.
void ResampleBitmap32(Raster& raster, int newWidth, int newHeight);
// The same for a 24-bit picture (alpha dropped).
void ResampleBitmap(QImage& picture, int newWidth, int newHeight);

} // namespace quill
