/*
 * Loads the chosen texture into layer 0 of the texture preview and lays it under the current
 * mode's untextured result. ApplyTexture dispatches by ArtMode: the viewer's result is taken from
 * the Result scratch copy into TargetBmp, while crazy and draw take their own kind's copy and
 * first write it back into their view's layer. OverlayTexture then blends TargetBmp over a scaled
 * tile of the texture and writes the outcome to the mode's view, so TargetBmp must be loaded
 * first.
 */
#include "workspace/TextureOverlay.h"

#include <QFileInfo>

#include "raster/ImageIO.h"
#include "raster/Texture.h"
#include "workspace/DrawingViews.h"
#include "workspace/Messages.h"

namespace quill {

QString LoadTexture(Workspace& ws, const QString& path) {
    LoadedPicture loaded = LoadPicture(path);
    if (!loaded.error.isEmpty())
        return loaded.error;
    // The grey path converts back to RGB32, so both paths hand the preview the same opaque format.
    QImage texture = loaded.image.convertToFormat(QImage::Format_RGB32);
    if (ws.panel.BlackWhiteBox)
        texture = texture.convertToFormat(QImage::Format_Grayscale8)
                      .convertToFormat(QImage::Format_RGB32);
    ws.TextureImg.setCurrent(0);
    ws.TextureImg.setPicture(0, texture);
    // A TextureTransBar of 0 gives full opacity (255).
    ws.TextureImg.layer(0).opacity = 255 - ws.panel.TextureTransBar;
    return {};
}

QString TextureBoxChange(Workspace& ws) {
    // The box is 0-based and TextureIndex 1-based: box value 2 gives TextureIndex 3 and
    // TextureList[2]; no selection (-1) gives 0, which the range check rejects.
    ws.TextureIndex = ws.panel.TextureBox + 1;
    if (ws.TextureIndex < 1 || ws.TextureIndex > ws.TextureList.size())
        return ws.LangText(kMsgNoTextureChosen);
    const QString path = ws.TexturesDir + "/" + ws.TextureList[ws.TextureIndex - 1];
    if (!QFileInfo(path).isFile())
        return ws.LangText(kMsgTextureMissing).arg(path);
    return LoadTexture(ws, path);
}

namespace {
bool hasTexture(const Workspace& ws) {
    const Raster& t = ws.TextureImg.layer(0).picture;
    return !t.isEmpty();
}

// The untextured result of `kind` into TargetBmp: the latest one kept, never an older one.
QString loadTarget(Workspace& ws, ScratchKind kind) {
    ScratchCopy copy = ws.scratch().take(kind);
    // The store's error is checked before the null image, so a failed keep reports its own message
    // rather than that there is nothing to texture.
    if (!copy.error.isEmpty())
        return copy.error;
    if (copy.image.isNull())
        return ws.LangText(kMsgNothingToTexture);
    ws.TargetBmp.setImage(copy.image);
    return {};
}
} // namespace

QString ApplyTexture(Workspace& ws, const std::atomic<bool>* keepRunning) {
    if (ws.ArtMode == kVideoMode)
        return ws.LangText(kMsgNoTextureOverMovies);
    if (!hasTexture(ws))
        return ws.LangText(kMsgNoTextureLoaded);
    if (ws.ArtMode == kCrazyMode || ws.ArtMode == kDrawMode)
        return ApplyTextureToScratch(ws, keepRunning);
    if (const QString e = loadTarget(ws, ScratchKind::Result); !e.isEmpty())
        return e;
    OverlayTexture(ws, keepRunning);
    return {};
}

QString ApplyTextureToScratch(Workspace& ws, const std::atomic<bool>* keepRunning) {
    const bool crazy = ws.ArtMode == kCrazyMode;
    LayeredPicture& view = crazy ? ws.CrazyImgEn : ws.DrawImgEn;
    const int layer = crazy ? kPaintingLayer : kDrawTextLayer;
    if (view.layerCount() <= layer)
        return ws.LangText(kMsgNothingToTexture);
    // The painting to lay the texture over: the canvas when it was changed by hand since the
    // last run kept its copy (the hand painting stays), else that copy, without the texture
    // laid over the canvas since.
    if (crazy && ws.CrazyPaintedByHand) {
        // The hand-changed canvas becomes the new Crazy copy first; if keeping fails, both flags
        // stay as they were and nothing is overlaid.
        view.setCurrent(layer);
        if (const QString e = ws.scratch().keep(ScratchKind::Crazy, view.canvas().image());
            !e.isEmpty())
            return e;
        ws.CrazyScratchValid = true;
        ws.CrazyPaintedByHand = false;
    }
    if (crazy && !ws.CrazyScratchValid)
        return ws.LangText(kMsgNothingToTextureAutomation);
    if (const QString e = loadTarget(ws, crazy ? ScratchKind::Crazy : ScratchKind::Draw);
        !e.isEmpty())
        return e;
    // Restoring the untextured copy before the overlay makes a second apply replace the earlier
    // texture instead of stacking on it.
    view.setCurrent(layer);
    view.setPicture(layer, ws.TargetBmp.image());
    OverlayTexture(ws, keepRunning);
    return {};
}

void OverlayTexture(Workspace& ws, const std::atomic<bool>* keepRunning) {
    const QImage tile =
        ScaledTextureTile(ws.TextureImg.layer(0).picture.image(), ws.panel.TextureSizeBar);
    const QImage out =
        OverlayTextureImage(ws.TargetBmp.image(), tile, ws.panel.TextureTransBar, keepRunning);
    // On cancel the blend is dropped and no view receives it.
    if (keepRunning && !*keepRunning)
        return;
    // In crazy and draw modes the current layer is the one ApplyTextureToScratch selected.
    if (ws.ArtMode == kCrazyMode)
        ws.CrazyImgEn.setPicture(ws.CrazyImgEn.current(), out);
    else if (ws.ArtMode == kDrawMode)
        ws.DrawImgEn.setPicture(ws.DrawImgEn.current(), out);
    else
        ws.ViewerImage = out;
}

} // namespace quill
