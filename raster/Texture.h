#pragma once
// Laying a texture under a result: the texture scaled, repeated from the top left corner over
// the result's size, and the result blended over it.
#include <QImage>
#include <atomic>

namespace quill {

// The tile: the texture resampled (Lanczos) to Round(size * scale / 10) each way, at least
// one pixel.
QImage ScaledTextureTile(const QImage& texture, int scale);

// The result (alpha ignored) blended with `opacity` 0..255 over the tile repeated over the
// result's size: per channel texture + (result - texture) * opacity / 255. `keepRunning`, when
// given, is polled row by row; once it is cleared the picture is returned unfinished.
QImage OverlayTextureImage(const QImage& result, const QImage& tile, int opacity,
                           const std::atomic<bool>* keepRunning = nullptr);

} // namespace quill
