#pragma once
// The left part of the window: the result viewer in its frame, the crazy and draw views, the video
// panel, and the zoom panel under them. One view is shown at a time, the one of the tab chosen;
// each shows the results the document announces for its mode.
#include <QWidget>
#include <array>

#include "ui/Document.h"
#include "ui/ModeTabs.h"

class QFrame;

namespace quill::ui {

class DrawingView;
class MoviePlayerView;
class PenInput;
class ResultViewer;
class ZoomPanel;

class ViewArea : public QWidget {
    Q_OBJECT

  public:
    ViewArea(Document& doc, QWidget* parent);

    // The text the empty views show (how to open a picture); "" once a picture is open.
    void setHint(const QString& hint);
    ResultViewer* viewer() const { return viewer_; }
    DrawingView* crazyView() const { return crazyView_; }
    DrawingView* drawView() const { return drawView_; }
    PenInput* pen() const { return pen_; }
    ZoomPanel* zoomPanel() const { return zoomPanel_; }
    // The Video tab's players: the source movie and the converted one.
    MoviePlayerView* sourcePlayer() const { return sourcePlayer_; }
    MoviePlayerView* resultPlayer() const { return resultPlayer_; }
    // The views that take the user's input: the drawing views and the video panel.
    QList<QWidget*> inputViews() const;

    // Shows the view of a tab (the Tools tab leaves the views as they are), setting up the
    // crazy or draw view for the open picture the first time it is shown.
    void showTab(const ModeTab& tab);
    // A preview in the result viewer, fitted (the circle of the mosaic's circle sliders).
    void showPreview(const QImage& preview);

  private:
    void buildVideoPanel();
    // The result of `mode` in its view; a drawing view keeps its zoom and position.
    void showResult(int mode);
    // A drawing view set up for a new picture, fitted to the place it fills.
    void fitDrawingView(int mode);
    // The drawing view shown again as its layers are now, keeping its zoom and position.
    void refreshDrawingView(int mode);
    // Only the area the pen changed.
    void refreshDrawingArea(int mode, const QRect& area);
    void showBackground();
    DrawingView* drawingView(int mode) const;
    // The result viewer and the two drawing views, which show pictures alike.
    std::array<ResultViewer*, 3> resultViewers() const;

    Document& doc_;
    QFrame* viewerBorder_ = nullptr;
    ResultViewer* viewer_ = nullptr;
    DrawingView* crazyView_ = nullptr;
    DrawingView* drawView_ = nullptr;
    PenInput* pen_ = nullptr;
    QWidget* videoPanel_ = nullptr;
    ZoomPanel* zoomPanel_ = nullptr;
    MoviePlayerView* sourcePlayer_ = nullptr;
    MoviePlayerView* resultPlayer_ = nullptr;
    ResultView shown_ = ResultView::Unchanged;
};

} // namespace quill::ui
