#pragma once
// The zoom arithmetic of the result viewer and the drawing views, apart from the widgets. The
// slider holds the zoom in percent, and the scale shown always ends as slider / 100, so a fitting
// scale outside the slider's range is shown at the nearest end of it.
#include <QPoint>
#include <QSize>
#include <QString>

namespace quill::ui {

constexpr int kZoomMin = 5;
constexpr int kZoomMax = 200;
// The slider's large step, which is also one notch of Ctrl+wheel.
constexpr int kZoomStep = 5;

// What asked for a new zoom: the slider, one of the three buttons, or nobody (a refresh).
enum class ZoomSender { None, Slider, Fit, OneX, TwoX };

// The scale at which a picture fits the view with a small margin: 0.95 times the smaller of the
// two ratios, in single precision. An empty picture has nothing to fit and gives 1.
float FitScale(QSize view, QSize picture);
// A zoom in percent as the slider can hold it.
int ClampZoom(long percent);
// Round(scale * 100) (halves to even), clamped to the slider's range.
int ZoomBarOfScale(float scale);
// The slider position after the viewer's zoom handler: "Fit" goes to the fitting scale, "1x" to
// 100 and "2x" to 200; the slider itself and no sender leave it where it is.
int Viewer32ZoomBar(ZoomSender sender, int zoomBar, float viewerFitScale);
// The same for the drawing views, whose fit is already a zoom in percent.
int ImgEnZoomBar(ZoomSender sender, int zoomBar, float drawViewFitZoom);
// The viewer's scale for a slider position.
inline float ViewerScaleOf(int zoomBar) { return static_cast<float>(zoomBar) / 100.0f; }
// The zoom `steps` large steps away (fewer than 0: smaller), on the multiples of the step, so
// that a zoom between two (a fitted one) first goes to the next multiple that way; clamped.
int SteppedZoom(int zoomBar, int steps);
// The zoom label: "%d" followed by "%".
QString ZoomLabel(int zoomBar);

// The picture point under a point of a drawing view: Round((x + scroll - offset) / zoom * 100)
// on each axis, where `scroll` is the view's scroll position, `offset` where the picture starts
// inside the view (while it is smaller than the view and centred) and `zoom` in percent.
QPoint PictureOfViewPoint(QPointF viewPoint, QPoint scroll, QPoint offset, int zoom);

// Wheel deltas gathered into whole notches of 120, each one zoom step: a trackpad or a
// high-resolution wheel sends many small deltas, which must neither step once each nor never.
// A turn the other way starts afresh, so that the wheel answers at once when turned back.
class WheelNotches {
  public:
    // The whole notches completed by this delta (fewer than 0: turned towards the user).
    int add(int delta);

  private:
    int pending_ = 0;
};

} // namespace quill::ui
