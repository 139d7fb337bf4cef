/*
 * Pure functions that turn the slider, the three buttons and Ctrl+wheel steps into zoom
 * percentages clamped to kZoomMin..kZoomMax, plus WheelNotches, which keeps the remainder of
 * partial wheel notches between calls.
 */
#include "ui/views/Zoom.h"

#include <algorithm>

#include "raster/Rounding.h"

namespace quill::ui {

float FitScale(QSize view, QSize picture) {
    // A run that made no picture would otherwise divide by zero and put NaN on the slider.
    if (picture.isEmpty())
        return 1.0f;
    const double ratio = std::min(static_cast<double>(view.width()) / picture.width(),
                                  static_cast<double>(view.height()) / picture.height());
    // Example: a 500×400 view and a 1000×1000 picture give min(0.5, 0.4) = 0.4, times 0.95 = 0.38.
    // A negative view size gives 0.
    return static_cast<float>(0.95 * std::max(0.0, ratio));
}

int ClampZoom(long percent) {
    return static_cast<int>(std::clamp<long>(percent, kZoomMin, kZoomMax));
}

int ZoomBarOfScale(float scale) { return ClampZoom(Round(static_cast<double>(scale) * 100.0)); }

int Viewer32ZoomBar(ZoomSender sender, int zoomBar, float viewerFitScale) {
    switch (sender) {
    case ZoomSender::Fit:
        return ZoomBarOfScale(viewerFitScale);
    case ZoomSender::OneX:
        return 100;
    case ZoomSender::TwoX:
        return 200;
    case ZoomSender::None:
    case ZoomSender::Slider:
        break;
    }
    return ClampZoom(zoomBar);
}

int ImgEnZoomBar(ZoomSender sender, int zoomBar, float drawViewFitZoom) {
    if (sender == ZoomSender::Fit)
        return ClampZoom(Round(static_cast<double>(drawViewFitZoom)));
    // Other senders act as in the viewer, where the fit scale passed is not used.
    return Viewer32ZoomBar(sender, zoomBar, 1.0f);
}

int SteppedZoom(int zoomBar, int steps) {
    if (steps == 0)
        return ClampZoom(zoomBar);
    // The multiple at or below (going up) or at or above (going down) the zoom, then the steps.
    const long base = steps > 0 ? zoomBar / kZoomStep : (zoomBar + kZoomStep - 1) / kZoomStep;
    return ClampZoom((base + steps) * kZoomStep);
}

int WheelNotches::add(int delta) {
    // Example: 90 pending, then a delta of -30, gives -30 rather than 60.
    if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0))
        pending_ = 0;
    pending_ += delta;
    // Division truncates toward zero, so the remainder keeps its sign: -250 gives -2 notches with
    // -10 left.
    const int notches = pending_ / 120;
    pending_ -= notches * 120;
    return notches;
}

QString ZoomLabel(int zoomBar) { return QString::number(zoomBar) + QLatin1Char('%'); }

QPoint PictureOfViewPoint(QPointF viewPoint, QPoint scroll, QPoint offset, int zoom) {
    // A zoom below 1 is taken as 1, so it never divides by zero.
    const double z = std::max(1, zoom);
    // Example: x 150, scroll 0, offset 50, zoom 200: (150 - 0 - 50) / 200 * 100 = 50.
    const auto axis = [z](double v, int s, int o) { return int(Round((v + s - o) / z * 100)); };
    return {axis(viewPoint.x(), scroll.x(), offset.x()),
            axis(viewPoint.y(), scroll.y(), offset.y())};
}

} // namespace quill::ui
