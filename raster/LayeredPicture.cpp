/*
 * A stack of same-sized layers, each holding a Raster, with an index of the current layer and a
 * bounded list of undo snapshots. Layer 0 always exists: the constructor adds it, removeLayer
 * refuses index 0, and setLayerCount never goes below 1. Each snapshot copies canvas()'s image and
 * is tagged with current_; undo writes it back through setPicture. removeLayer drops the removed
 * layer's snapshots and renumbers the later ones so the tags stay right. compose blends every
 * visible layer, from the bottom up, over a backdrop colour.
 */
#include "raster/LayeredPicture.h"

#include <QPainter>
#include <algorithm>

namespace quill {

LayeredPicture::LayeredPicture() { layers_.emplace_back(); }

// The new layer takes the picture's size, goes on top and becomes current; its index is returned.
int LayeredPicture::addLayer(Color32 fill, const std::atomic<bool>* keepRunning) {
    Layer layer;
    layer.picture.setSize(width(), height());
    if (keepRunning)
        (void)layer.picture.clear(fill, *keepRunning);
    else
        layer.picture.clear(fill);
    layers_.push_back(std::move(layer));
    current_ = layerCount() - 1;
    return current_;
}

void LayeredPicture::removeLayer(int index) {
    // Index 0 and indexes out of range are ignored.
    if (index <= 0 || index >= layerCount())
        return;
    layers_.erase(layers_.begin() + index);
    // Snapshots of the removed layer have nowhere to go back to; later layers move down.
    std::erase_if(undo_, [index](const Snapshot& s) { return s.layer == index; });
    for (Snapshot& s : undo_)
        if (s.layer > index)
            --s.layer;
    current_ = std::min(current_, layerCount() - 1);
}

void LayeredPicture::setLayerCount(int count) {
    count = std::max(1, count);
    while (layerCount() > count)
        removeLayer(layerCount() - 1);
    // addLayer makes each new layer current, so the previous current index is restored afterwards.
    const int keep = current_;
    while (layerCount() < count)
        addLayer();
    current_ = std::min(keep, layerCount() - 1);
}

void LayeredPicture::setCurrent(int index) {
    if (index >= 0 && index < layerCount())
        current_ = index;
}

void LayeredPicture::setPicture(int index, const QImage& picture) {
    Layer& l = layer(index);
    // The font is saved and put back, so after the call the layer still has the font it had
    // before.
    const GlyphFont keep = l.picture.font;
    l.picture.setImage(picture);
    l.picture.font = keep;
}

void LayeredPicture::resizeLayer(int index, int width, int height) {
    Raster& r = layer(index).picture;
    r.setSize(width, height);
    r.clear(0xFFFFFFFFu);
}

void LayeredPicture::fillRect(const QRect& rect) {
    Raster& r = canvas();
    // Clipped to the canvas; a rect lying wholly outside it changes nothing.
    const QRect clipped = rect.intersected(QRect(0, 0, r.width(), r.height()));
    if (clipped.isEmpty())
        return;
    const Color32 c = TColorToColor32(currentLayer().brush);
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        std::fill_n(r.row(y) + clipped.left(), clipped.width(), c);
}

void LayeredPicture::lineTo(QPoint p) {
    Layer& l = currentLayer();
    if (!l.picture.isEmpty()) {
        QPainter painter(&l.picture.image());
        QPen pen(QColor::fromRgba(TColorToColor32(l.pen.color)));
        pen.setWidth(std::max(1, l.pen.width));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // A zero-length line would draw nothing with some pens; a point keeps the round cap.
        if (l.pen.position == p)
            painter.drawPoint(p);
        else
            painter.drawLine(l.pen.position, p);
    }
    // The pen moves even when nothing is drawn, so the next line starts from here.
    l.pen.position = p;
}

void LayeredPicture::saveUndo() {
    // A limit of 0 turns undo off entirely.
    if (undoLimit_ <= 0)
        return;
    undo_.push_back({current_, canvas().image().copy()});
    while (int(undo_.size()) > undoLimit_)
        undo_.pop_front();
}

bool LayeredPicture::undo() {
    if (undo_.empty())
        return false;
    Snapshot s = std::move(undo_.back());
    undo_.pop_back();
    // A snapshot whose layer no longer exists is dropped, yet it still counts as an undo step.
    if (s.layer < layerCount())
        setPicture(s.layer, s.picture);
    return true;
}

void LayeredPicture::setUndoLimit(int limit) {
    // Negative limits become 0; lowering the limit discards the oldest snapshots first.
    undoLimit_ = std::max(0, limit);
    while (int(undo_.size()) > undoLimit_)
        undo_.pop_front();
}

namespace {
// Blends with rounding symmetric about zero: below 0, above 255, alpha 128 gives (32640 + 127) /
// 255 = 128.
inline int mix(int below, int above, int alpha) {
    return below + ((above - below) * alpha + (above >= below ? 127 : -127)) / 255;
}
} // namespace

QImage LayeredPicture::compose(TColor backdrop) const {
    return compose(QRect(0, 0, width(), height()), backdrop);
}

QImage LayeredPicture::compose(const QRect& area, TColor backdrop) const {
    const QRect part = area & QRect(0, 0, width(), height());
    if (part.isEmpty())
        return {};
    // The result is opaque RGB32; if it cannot be allocated, the null image is returned.
    QImage out(part.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    SetScreenResolution(out);
    out.fill(TColorToColor32(backdrop));
    for (const Layer& l : layers_) {
        if (!l.visible || l.opacity <= 0 || l.picture.isEmpty())
            continue;
        // A layer smaller than the picture only covers its own part of the area.
        const QRect span = part & QRect(0, 0, l.picture.width(), l.picture.height());
        for (int y = span.top(); y <= span.bottom(); ++y) {
            auto* dst = reinterpret_cast<Color32*>(out.scanLine(y - part.top()));
            const Color32* src = l.picture.row(y) + part.left();
            for (int x = span.left() - part.left(); x <= span.right() - part.left(); ++x) {
                const Color32 s = src[x];
                // The pixel's alpha is scaled by the layer's opacity: alpha 255 at opacity 128
                // gives 128. A result of 0 leaves the pixel below unchanged.
                const int a = (AlphaOf32(s) * l.opacity + 127) / 255;
                if (a == 0)
                    continue;
                const Color32 d = dst[x];
                int r = RedOf32(s), g = GreenOf32(s), b = BlueOf32(s);
                // Minimum takes the darker of the layer and the result so far in each channel,
                // then blends that by the same alpha.
                if (l.combine == LayerCombine::Minimum) {
                    r = std::min(r, RedOf32(d));
                    g = std::min(g, GreenOf32(d));
                    b = std::min(b, BlueOf32(d));
                }
                dst[x] = MakeColor32(255, mix(RedOf32(d), r, a), mix(GreenOf32(d), g, a),
                                     mix(BlueOf32(d), b, a));
            }
        }
    }
    return out;
}

} // namespace quill
