#pragma once
// Laying a texture under a result: the texture scaled, repeated from the top left corner over
// the result's size, and the result blended over it.
#include <QImage>

namespace quill {

// The tile: the texture resampled (Lanczos) to Round(size * scale / 10) each way, at least
// one pixel.
QImage ScaledTextureTile(const QImage& texture, int scale);

// The result (alpha ignored) blended with `opacity` 0..255 over the tile repeated over the
// result's size: per channel texture + (result - texture) * opacity / 255.
QImage OverlayTextureImage(const QImage& result, const QImage& tile, int opacity);

} // namespace quill
