#pragma once
// The Tools tab's textures: choosing one into the preview, and laying it under the untextured
// result of the current mode, which the scratch files keep. Applying again replaces the texture
// instead of adding to it.
#include <QString>

#include "workspace/Workspace.h"

namespace quill {

// Loads a texture file into the preview (layer 0 of TextureImg), in grey when BlackWhiteBox is
// checked; the preview's opacity is 255 - TextureTransBar. Returns "" or a message naming the
// file; on failure the preview keeps its previous texture.
[[nodiscard]] QString LoadTexture(Workspace& ws, const QString& path);
// The texture box changed: TextureIndex follows it and the chosen file is loaded. A file that
// has gone missing leaves the preview as it was (the message says so).
[[nodiscard]] QString TextureBoxChange(Workspace& ws);

// "Apply": by ArtMode, the viewer's result, the crazy painting or the draw text gets the
// texture. Returns "" when it was applied, otherwise one line saying why nothing happened.
// `keepRunning`, when given, is polled row by row: clearing it leaves the view as it was.
[[nodiscard]] QString ApplyTexture(Workspace& ws, const std::atomic<bool>* keepRunning = nullptr);
// The crazy and draw modes: the untextured layer from its scratch file, then the overlay.
[[nodiscard]] QString ApplyTextureToScratch(Workspace& ws,
                                            const std::atomic<bool>* keepRunning = nullptr);
// Tiles the preview's texture, blends TargetBmp over it and shows the outcome in the view of
// the current mode (unless `keepRunning` was cleared on the way).
void OverlayTexture(Workspace& ws, const std::atomic<bool>* keepRunning = nullptr);

} // namespace quill
