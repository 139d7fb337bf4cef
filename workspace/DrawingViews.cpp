/*
 * Builds and refreshes the workspace's two layered views. CrazyImgEn holds the source picture in
 * layer 0, with a painting layer over it whose opacity is 255 minus TransBar. DrawImgEn holds five
 * layers: a picture layer whose opacity is DrawTransBar, plus grid, text and lines layers that are
 * combined by Minimum and shown by their check boxes. FollowLayerControl keeps these opacities and
 * visibilities in step after a control change, and DrawGrid redraws the grid from the current font
 * size.
 */
#include "workspace/DrawingViews.h"

#include "raster/Imaging.h"
#include "raster/Rounding.h"

namespace quill {

namespace {
constexpr Color32 kOpaqueWhite = 0xFFFFFFFFu;
constexpr Color32 kGridGrey = 0xFF7F7F7Fu;

QImage opaqueSource(const Workspace& ws) { return OpaquePicture(ws.SourceBmp.image()); }
} // namespace

void ResetDrawingViews(Workspace& ws) {
    ResetCrazyView(ws);
    ResetDrawView(ws);
}

// Layer 0 must already hold the source before UpdateCrazyImgEn rebuilds the painting at the
// source's size.
void ResetCrazyView(Workspace& ws) {
    ws.CrazyImgEn.setCurrent(0);
    ws.CrazyImgEn.setPicture(0, opaqueSource(ws));
    UpdateCrazyImgEn(ws);
}

// Only the layout size of layer 0 is set, and the painting is built with keepRunning passed along.
void SetUpCrazyViewForAutomation(Workspace& ws) {
    ws.CrazyImgEn.setUndoLimit(0);
    ws.CrazyImgEn.setCurrent(0);
    ws.CrazyImgEn.layer(0).picture.setLayoutSize(ws.SourceBmp.width(), ws.SourceBmp.height());
    UpdateCrazyImgEn(ws, &ws.KeepRunning);
}

// Rebuilds the layers unless all five exist, then puts in the source and resizes the rest.
void ResetDrawView(Workspace& ws) {
    if (ws.DrawImgEn.layerCount() != 5)
        CreateLayers(ws);
    ws.DrawImgEn.setPicture(kDrawPictureLayer, opaqueSource(ws));
    UpdateDrawLayers(ws);
}

// Any previous painting layer is dropped and a fresh one is added, so this also discards a
// painting made by hand. The layer is refilled only when its size differs from the source's.
// Example: TransBar 75 gives an opacity of 180. The call leaves the painting as the current layer.
void UpdateCrazyImgEn(Workspace& ws, const std::atomic<bool>* keepRunning) {
    LayeredPicture& view = ws.CrazyImgEn;
    ws.CrazyPaintedByHand = false;
    if (view.layerCount() > 1)
        view.removeLayer(kPaintingLayer);
    // The painting starts as the background colour at the picture's size: made in that colour
    // at once, as filling a large layer more than once takes a noticeable while.
    view.addLayer(TColorToColor32(ws.BackgroundColor), keepRunning);
    Layer& painting = view.currentLayer();
    painting.brush = ws.BackgroundColor;
    if (painting.picture.width() != ws.SourceBmp.width() ||
        painting.picture.height() != ws.SourceBmp.height()) {
        painting.picture.setSize(ws.SourceBmp.width(), ws.SourceBmp.height());
        view.fillRect(QRect(0, 0, ws.SourceBmp.width(), ws.SourceBmp.height()));
    }
    painting.opacity = 255 - ws.panel.TransBar;
    view.setCurrent(kPaintingLayer);
}

// The fill happens only when the painting layer exists; otherwise only the counters and flags are
// reset.
void ClearCrazyText(Workspace& ws) {
    ws.CrazyListStarted = false;
    ws.PlacedCount = 0;
    ws.CrazyScratchValid = false;
    ws.CrazyPaintedByHand = false;
    if (ws.CrazyImgEn.layerCount() > kPaintingLayer) {
        ws.CrazyImgEn.setCurrent(kPaintingLayer);
        ws.CrazyImgEn.fillRect(QRect(0, 0, ws.SourceBmp.width(), ws.SourceBmp.height()));
    }
}

// Unlike the crazy painting, the picture layer takes DrawTransBar as its opacity directly, with no
// 255 − conversion.
void CreateLayers(Workspace& ws) {
    LayeredPicture& view = ws.DrawImgEn;
    view.setLayerCount(5);
    for (int i = 0; i < 5; ++i)
        view.layer(i).brush = kWhite;
    for (int i = kDrawGridLayer; i <= kDrawLinesLayer; ++i) {
        view.layer(i).opacity = 255;
        view.layer(i).combine = LayerCombine::Minimum;
    }
    view.layer(kDrawPictureLayer).opacity = ws.panel.DrawTransBar;
}

// The picture layer is reloaded only when the source size changed; every other layer is resized to
// the source. The call ends with the lines layer current, the visibilities applied and the grid
// redrawn.
void UpdateDrawLayers(Workspace& ws) {
    LayeredPicture& view = ws.DrawImgEn;
    if (view.layerCount() != 5)
        CreateLayers(ws);
    const int w = ws.SourceBmp.width(), h = ws.SourceBmp.height();
    for (int i = 0; i < 5; ++i) {
        view.setCurrent(i);
        Raster& r = view.canvas();
        if (i == kDrawPictureLayer) {
            // The picture stays; only a picture of another size is refitted.
            if (r.width() != w || r.height() != h)
                view.setPicture(i, opaqueSource(ws));
            continue;
        }
        view.resizeLayer(i, w, h);
    }
    view.setCurrent(kDrawLinesLayer);
    ShowLayers(ws);
    DrawGrid(ws);
}

// Does nothing until the lines layer exists.
void ShowLayers(Workspace& ws) {
    LayeredPicture& view = ws.DrawImgEn;
    if (view.layerCount() <= kDrawLinesLayer)
        return;
    view.layer(kDrawGridLayer).visible = ws.panel.GridLayerBox != 0;
    view.layer(kDrawTextLayer).visible = ws.panel.TextLayerBox != 0;
    view.layer(kDrawLinesLayer).visible = ws.panel.DrawLayerBox != 0;
}

void FollowLayerControl(Workspace& ws, const ControlSpec& spec) {
    const auto member = spec.member;
    if (member == &Panel::TransBar) {
        if (ws.CrazyImgEn.layerCount() > kPaintingLayer)
            ws.CrazyImgEn.layer(kPaintingLayer).opacity = 255 - ws.panel.TransBar;
    } else if (member == &Panel::DrawTransBar) {
        if (ws.DrawImgEn.layerCount() > kDrawPictureLayer)
            ws.DrawImgEn.layer(kDrawPictureLayer).opacity = ws.panel.DrawTransBar;
    } else if (member == &Panel::GridLayerBox || member == &Panel::TextLayerBox ||
               member == &Panel::DrawLayerBox) {
        ShowLayers(ws);
    } else if (member == &Panel::TextureTransBar) {
        // The texture preview shows the texture as the result will cover it.
        if (ws.TextureImg.layerCount() > 0)
            ws.TextureImg.layer(0).opacity = 255 - ws.panel.TextureTransBar;
    }
}

// A cell is the size of an "M", at least 1 pixel so the division cannot be by zero. Example: an
// 800-pixel-wide picture with 21-pixel cells gives 800 / 21 ≈ 38.1, which rounds to 38 columns.
DrawGridGeometry ComputeDrawGrid(const GlyphFont& font, int pictureWidth, int pictureHeight) {
    Raster measure;
    measure.font = font;
    DrawGridGeometry g;
    g.cellWidth = std::max(1, measure.textWidth(u"M"));
    g.cellHeight = std::max(1, measure.textHeight(u"M"));
    g.cols = int(Round(double(pictureWidth) / g.cellWidth));
    g.rows = int(Round(double(pictureHeight) / g.cellHeight));
    return g;
}

// Keeps WorkFont's other settings and takes its face from DrawFont and its size from FontSizeBar5.
GlyphFont DrawGridFont(const Workspace& ws) {
    GlyphFont font = ws.WorkFont;
    font.face = ws.DrawFont.face;
    font.size = ws.panel.FontSizeBar5;
    return font;
}

namespace {
// The grid's share of the workspace: FontSize, the grid's columns and rows, and the current
// layer's font.
DrawGridGeometry measureDrawGrid(Workspace& ws) {
    ws.FontSize = ws.panel.FontSizeBar5;
    const GlyphFont font = DrawGridFont(ws);
    if (ws.DrawImgEn.layerCount() > kDrawLinesLayer)
        ws.DrawImgEn.currentLayer().picture.font = font;
    const DrawGridGeometry g = ComputeDrawGrid(font, ws.SourceBmp.width(), ws.SourceBmp.height());
    ws.DrawGridCols = g.cols;
    ws.DrawGridRows = g.rows;
    return g;
}
} // namespace

// Layers below the lines layer get only a layout size here. The grid is measured but not drawn,
// and the grid layer is left current.
void SetUpDrawViewForLines(Workspace& ws, const QImage& lines) {
    LayeredPicture& view = ws.DrawImgEn;
    CreateLayers(ws);
    const int w = ws.SourceBmp.width(), h = ws.SourceBmp.height();
    for (int i = 0; i < kDrawLinesLayer; ++i)
        view.layer(i).picture.setLayoutSize(w, h);
    view.setCurrent(kDrawLinesLayer);
    view.setPicture(kDrawLinesLayer, lines);
    view.layer(kDrawGridLayer).visible = ws.panel.GridLayerBox != 0;
    view.layer(kDrawTextLayer).visible = ws.panel.TextLayerBox != 0;
    view.layer(kDrawLinesLayer).visible = ws.panel.DrawLayerBox != 0;
    measureDrawGrid(ws);
    view.setCurrent(kDrawGridLayer);
}

// DrawGridBusy stops a nested call, which then returns an empty string. Lines are drawn at every
// multiple of the cell size up to rows or cols, and those at or past the edge are skipped: with h
// 600 and cellHeight 24, rows 25 puts the last line at y = 600, which is dropped. Returns text 71
// followed by ": cols x rows".
QString DrawGrid(Workspace& ws) {
    if (ws.DrawGridBusy)
        return {};
    ws.DrawGridBusy = true;
    const DrawGridGeometry g = measureDrawGrid(ws);
    const int w = ws.SourceBmp.width(), h = ws.SourceBmp.height();
    Raster grid(w, h);
    grid.font = DrawGridFont(ws);
    grid.clear(kOpaqueWhite);
    for (int k = 0; k <= g.rows; ++k) {
        const int y = g.cellHeight * k;
        if (y >= 0 && y < h)
            std::fill_n(grid.row(y), w, kGridGrey);
    }
    for (int k = 0; k <= g.cols; ++k) {
        const int x = g.cellWidth * k;
        if (x >= 0 && x < w)
            for (int y = 0; y < h; ++y)
                grid.setPixel(x, y, kGridGrey);
    }
    if (ws.DrawImgEn.layerCount() > kDrawGridLayer) {
        ws.DrawImgEn.setCurrent(kDrawGridLayer);
        ws.DrawImgEn.setPicture(kDrawGridLayer, grid.image());
    }
    ws.DrawGridBusy = false;
    return ws.LangText(71) + QString::asprintf(": %d x %d", g.cols, g.rows);
}

} // namespace quill
