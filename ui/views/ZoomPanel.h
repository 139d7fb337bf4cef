#pragma once
// The zoom panel under the views: the zoom slider with its label and the "Fit", "1x" and "2x"
// buttons, for the result viewer or (in the Crazy, Draw and Video modes) the drawing views, and
// the transparency slider of the crazy painting, shown only on the Crazy tab. Both sliders are
// controls of the panel: they change through the document and follow its announcements.
#include <QWidget>

#include "ui/Document.h"
#include "ui/views/Zoom.h"

class QLabel;
class QPushButton;
class QSlider;

namespace quill::ui {

class ResultViewer;

class ZoomPanel : public QWidget {
    Q_OBJECT

  public:
    ZoomPanel(Document& doc, ResultViewer& viewer, QWidget* parent = nullptr);

    // Fits the viewer to a result of this size: the result of a run that starts, or the
    // circular preview.
    void SetZoom(QSize picture);
    // The zoom buttons' and the slider's handler; ZoomSender::None refreshes. In the Crazy, Draw
    // and Video modes the zoom goes to the drawing views instead (ImgEnZoom).
    void Viewer32Zoom(ZoomSender sender);
    void ImgEnZoom(ZoomSender sender);
    // Shows the zoom of the view a tab brings up: the viewer and the drawing views each keep
    // their own, and the slider and its label always tell the one on screen.
    void followView(bool drawingView, int drawingViewZoom);
    // Ctrl+wheel over a view and the zoom keys: the zoom goes `steps` large steps of the slider
    // away, and the view, the slider and the label show it before this returns.
    void stepZoom(int steps);

    float ViewerFitScale() const { return viewerFitScale_; }
    // The zoom in percent that fits the drawing views, as they report it.
    float DrawViewFitZoom() const { return drawViewFitZoom_; }
    void setDrawViewFitZoom(float percent) { drawViewFitZoom_ = percent; }

    // TransLbl and TransBar: shown on the Crazy tab only.
    void setTransparencyShown(bool shown);

  signals:
    // The drawing views are to show this zoom.
    void drawViewZoomRequested(int percent);
    // The crazy painting's layer has taken this opacity (255 opaque): the view is to show it.
    void crazyLayerTransparency(int transparency);

  private:
    void followControls(const quill::ChangedControls& changed);
    // Sets the slider's control; false when that changed nothing (no announcement follows).
    bool setZoomBar(int zoomBar);

    Document& doc_;
    ResultViewer& viewer_;
    QSlider* zoomBar_ = nullptr;
    QLabel* zoomLbl_ = nullptr;
    QLabel* transLbl_ = nullptr;
    QSlider* transBar_ = nullptr;
    float viewerFitScale_ = 1.0f;
    float drawViewFitZoom_ = 100.0f;
};

} // namespace quill::ui
