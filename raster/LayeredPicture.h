#pragma once
// A picture of several layers, as the drawing views, the texture preview and the word-art
// preview show it: each layer has its own picture, an opacity 0..255, a visibility and a normal
// or minimum combination with what lies below. One layer is current; its drawing canvas (font,
// pen, brush) is what painting goes to. Undo keeps snapshots of the current layer's picture.
// Zoom, scrolling and cursors belong to the widget that shows the model, not here.
#include <QPoint>
#include <QRect>
#include <deque>
#include <vector>

#include "raster/Raster.h"

namespace quill {

enum class LayerCombine {
    Normal,  // the layer over the layers below, weighted by its opacity and its pixels' alpha
    Minimum, // per channel the smaller of layer and below: white lets the lower layers show
};

struct CanvasPen {
    TColor color = kBlack;
    int width = 1;
    QPoint position; // where the next line starts
};

struct Layer {
    Raster picture; // its font is the canvas font
    int opacity = 255;
    bool visible = true;
    LayerCombine combine = LayerCombine::Normal;
    CanvasPen pen;
    TColor brush = kWhite;
};

class LayeredPicture {
  public:
    static constexpr int kDefaultUndoLimit = 10;

    LayeredPicture(); // one layer (the background), empty

    int layerCount() const { return int(layers_.size()); }
    // Appends a layer of the background's size, filled with `fill` (opaque white unless given);
    // it becomes current. With `keepRunning`, clearing it stops the filling of a large layer,
    // whose pixels are then partly unfilled.
    int addLayer(Color32 fill = 0xFFFFFFFFu, const std::atomic<bool>* keepRunning = nullptr);
    // Removes a layer (never the background); the current layer stays valid.
    void removeLayer(int index);
    // Keeps layers 0..count-1, adding white ones as needed.
    void setLayerCount(int count);

    int current() const { return current_; }
    void setCurrent(int index);
    Layer& layer(int index) { return layers_.at(std::size_t(index)); }
    const Layer& layer(int index) const { return layers_.at(std::size_t(index)); }
    Layer& currentLayer() { return layer(current_); }
    const Layer& currentLayer() const { return layer(current_); }
    // The current layer's picture: the canvas that drawing goes to.
    Raster& canvas() { return currentLayer().picture; }

    // Puts a picture into a layer (alpha kept); the layer keeps its canvas font.
    void setPicture(int index, const QImage& picture);
    // Resizes a layer's picture; the new picture is cleared to opaque white.
    void resizeLayer(int index, int width, int height);

    // Canvas operations on the current layer.
    void fillRect(const QRect& rect); // with the brush, opaque
    void moveTo(QPoint p) { currentLayer().pen.position = p; }
    // A line with the pen's colour and width (round caps) from the pen position to p, which
    // becomes the new pen position.
    void lineTo(QPoint p);

    // Undo: a snapshot of the current layer's picture; the oldest is dropped beyond the limit.
    void saveUndo();
    // Restores the most recent snapshot into the layer it came from and removes it. Returns
    // false when there was none.
    bool undo();
    int undoCount() const { return int(undo_.size()); }
    int undoLimit() const { return undoLimit_; }
    void setUndoLimit(int limit);
    void clearUndo() { undo_.clear(); }

    // The visible layers, layer 0 first, combined over an opaque backdrop (what the widget shows
    // behind the picture), as an opaque picture of layer 0's size.
    QImage compose(TColor backdrop = kWhite) const;
    // The same for one area of the picture (clipped to it), as a picture of the area's size: what
    // a view shows anew after a pen step.
    QImage compose(const QRect& area, TColor backdrop = kWhite) const;

    int width() const { return layers_.front().picture.width(); }
    int height() const { return layers_.front().picture.height(); }

  private:
    struct Snapshot {
        int layer = 0;
        QImage picture;
    };
    std::vector<Layer> layers_;
    int current_ = 0;
    std::deque<Snapshot> undo_;
    int undoLimit_ = kDefaultUndoLimit;
};

} // namespace quill
