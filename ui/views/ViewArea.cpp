/*
 * Builds the left part of the window and keeps its views in step with the document. The four views
 * share one vertical layout and start hidden; showTab shows the one of the chosen tab. The zoom
 * panel scales the result viewer directly and the drawing views through drawViewZoomRequested,
 * while Ctrl+wheel on any of the three result viewers goes to ZoomPanel::stepZoom. Document
 * signals send results to showResult, newly set-up drawing pictures to fitDrawingView, pen changes
 * to refreshDrawingArea, and control changes to refreshDrawingView or showBackground. The drawing
 * views show their layers composed over the workspace colour.
 */
#include "ui/views/ViewArea.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "raster/Rounding.h"
#include "ui/views/DrawingView.h"
#include "ui/views/MoviePlayerView.h"
#include "ui/views/PenInput.h"
#include "ui/views/ResultViewer.h"
#include "ui/views/Zoom.h"
#include "ui/views/ZoomPanel.h"

namespace quill::ui {

ViewArea::ViewArea(Document& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("ViewArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* views = new QWidget(this);
    views->setObjectName(QStringLiteral("ViewStack"));
    auto* stack = new QVBoxLayout(views);
    stack->setContentsMargins(0, 0, 0, 0);
    viewerBorder_ = new QFrame(views);
    viewerBorder_->setObjectName(QStringLiteral("ViewerBorder"));
    viewerBorder_->setFrameShape(QFrame::StyledPanel);
    auto* border = new QVBoxLayout(viewerBorder_);
    border->setContentsMargins(1, 1, 1, 1);
    viewer_ = new ResultViewer(viewerBorder_);
    viewer_->setMinimumSize(200, 200);
    border->addWidget(viewer_);
    crazyView_ = new DrawingView(views);
    crazyView_->setObjectName(QStringLiteral("CrazyImgEn"));
    drawView_ = new DrawingView(views);
    drawView_->setObjectName(QStringLiteral("DrawImgEn"));
    videoPanel_ = new QWidget(views);
    videoPanel_->setObjectName(QStringLiteral("VideoPanel"));
    buildVideoPanel();
    // Each view gets stretch 1 in the same layout and starts hidden, so only the one showTab shows
    // takes the space.
    for (QWidget* w : {static_cast<QWidget*>(viewerBorder_), static_cast<QWidget*>(crazyView_),
                       static_cast<QWidget*>(drawView_), videoPanel_}) {
        stack->addWidget(w, 1);
        w->hide();
    }
    layout->addWidget(views, 1);
    zoomPanel_ = new ZoomPanel(doc_, *viewer_, this);
    layout->addWidget(zoomPanel_);

    // The drawing views are ResultViewers too, so all three send their Ctrl+wheel steps to the
    // zoom panel.
    for (ResultViewer* view : resultViewers())
        connect(view, &ResultViewer::zoomStepRequested, zoomPanel_, &ZoomPanel::stepZoom);
    // Both drawing views get the same zoom, so switching between them keeps it.
    connect(zoomPanel_, &ZoomPanel::drawViewZoomRequested, this, [this](int percent) {
        crazyView_->setZoom(percent);
        drawView_->setZoom(percent);
    });
    connect(zoomPanel_, &ZoomPanel::crazyLayerTransparency, this,
            [this] { refreshDrawingView(kCrazyMode); });
    connect(&doc_, &Document::resultChanged, this, &ViewArea::showResult);
    connect(&doc_, &Document::drawingViewSetUp, this, &ViewArea::fitDrawingView);
    connect(&doc_, &Document::drawingChanged, this, &ViewArea::refreshDrawingArea);
    // Only the drawing view on display is prepared for the new source; the other is prepared when
    // showTab shows it.
    connect(&doc_, &Document::sourceChanged, this, [this] {
        if (shown_ == ResultView::CrazyView)
            doc_.prepareDrawingView(kCrazyMode);
        else if (shown_ == ResultView::DrawView)
            doc_.prepareDrawingView(kDrawMode);
    });
    connect(&doc_, &Document::controlsChanged, this, [this](const ChangedControls& changed) {
        // Only the draw mode's layer controls redraw the draw view; the crazy view's transparency
        // arrives from the zoom panel.
        if (Touches(changed, {&Panel::DrawTransBar, &Panel::GridLayerBox, &Panel::TextLayerBox,
                              &Panel::DrawLayerBox}))
            refreshDrawingView(kDrawMode);
        if (Touches(changed, {&Panel::WorkShape}))
            showBackground();
    });
    // Applied once here, so the views have the workspace colour before any control change is
    // reported.
    showBackground();
    // Made last, once both drawing views exist, and given the top-level window so that it sees
    // keys anywhere in it; parent must not be null here.
    pen_ = new PenInput(doc_, *crazyView_, *drawView_, *parent->window());
}

// The source movie and the converted movie side by side, each in its player.
void ViewArea::buildVideoPanel() {
    auto* columns = new QHBoxLayout(videoPanel_);
    struct Side {
        const char* movieBox;
        const char* playerBox;
        const char* suffix;
        const char* toolBar;
        MoviePlayerView** player;
    };
    // One row per side, the source and the result: the object names of its two group boxes, plus
    // the suffix and tool-bar name its MoviePlayerView gets.
    const std::array<Side, 2> sides = {{
        {"GroupBox13", "GroupBox18", "", "ToolBar2", &sourcePlayer_},
        {"GroupBox14", "GroupBox23", "2", "ToolBar3", &resultPlayer_},
    }};
    for (const Side& side : sides) {
        auto* movie = new QGroupBox(videoPanel_);
        movie->setObjectName(QLatin1String(side.movieBox));
        auto* movieLayout = new QVBoxLayout(movie);
        auto* player = new QGroupBox(movie);
        player->setObjectName(QLatin1String(side.playerBox));
        auto* playerLayout = new QVBoxLayout(player);
        *side.player = new MoviePlayerView(doc_.ws(), QLatin1String(side.suffix),
                                           QLatin1String(side.toolBar), player);
        playerLayout->addWidget(*side.player);
        movieLayout->addWidget(player, 1);
        columns->addWidget(movie);
    }
    // The run shows each frame as it is made in the result player, and keeps both players
    // paused and silent meanwhile.
    connect(&doc_, &Document::movieFrameMade, this, [this](const QImage& frame, int number) {
        // The shown panel's LastEdit, read as a number (0 when it is not one), goes to the result
        // player with the frame.
        const int last = doc_.shown().LastEdit.toInt();
        resultPlayer_->showMadeFrame(frame, number, last);
    });
    connect(&doc_, &Document::busyChanged, this, [this](bool busy) {
        // Only a foreground run in video mode pauses the players; a background run or another mode
        // leaves them alone.
        if (doc_.backgroundRun() || doc_.runMode() != kVideoMode)
            return;
        sourcePlayer_->setRunGoing(busy);
        resultPlayer_->setRunGoing(busy);
    });
}

QList<QWidget*> ViewArea::inputViews() const { return {crazyView_, drawView_, videoPanel_}; }

void ViewArea::showTab(const ModeTab& tab) {
    // Unchanged, the Tools tab, returns before anything is hidden.
    if (tab.view == ResultView::Unchanged)
        return;
    for (QWidget* w : {static_cast<QWidget*>(viewerBorder_), static_cast<QWidget*>(crazyView_),
                       static_cast<QWidget*>(drawView_), videoPanel_})
        w->hide();
    // The zoom panel is shown for each tab and hidden again below for the video panel; the
    // transparency slider shows only with the crazy view.
    zoomPanel_->show();
    zoomPanel_->setTransparencyShown(tab.view == ResultView::CrazyView);
    // shown_ is what sourceChanged uses later to prepare the view on display.
    shown_ = tab.view;
    doc_.prepareDrawingView(tab.artMode);
    switch (tab.view) {
    case ResultView::Viewer:
        viewerBorder_->show();
        break;
    case ResultView::CrazyView:
        crazyView_->show();
        break;
    case ResultView::DrawView:
        drawView_->show();
        break;
    case ResultView::VideoPanel:
        videoPanel_->show();
        zoomPanel_->hide();
        break;
    case ResultView::Unchanged:
        break;
    }
    // Once the view is shown the slider follows it: the drawing views share one zoom, read from
    // the crazy view, and the viewer's comes from its scale.
    if (tab.view != ResultView::VideoPanel)
        zoomPanel_->followView(tab.view != ResultView::Viewer, crazyView_->zoom());
}

void ViewArea::setHint(const QString& hint) {
    // The drawing views are ResultViewers, so all three take the hint.
    for (ResultViewer* view :
         {viewer_, static_cast<ResultViewer*>(crazyView_), static_cast<ResultViewer*>(drawView_)})
        view->setHint(hint);
}

void ViewArea::showPreview(const QImage& preview) {
    viewer_->setImage(preview);
    // SetZoom fits the preview to the viewer's size and moves the slider to match.
    zoomPanel_->SetZoom(preview.size());
}

std::array<ResultViewer*, 3> ViewArea::resultViewers() const {
    return {viewer_, crazyView_, drawView_};
}

DrawingView* ViewArea::drawingView(int mode) const {
    // Any other mode gives null, which the callers take to mean the result viewer or nothing to
    // do.
    return mode == kCrazyMode ? crazyView_ : mode == kDrawMode ? drawView_ : nullptr;
}

void ViewArea::showResult(int mode) {
    // Drawing modes are redrawn from their layers; every other mode shows ws.ViewerImage, and a
    // null one leaves the previous picture in place.
    if (drawingView(mode)) {
        refreshDrawingView(mode);
        return;
    }
    const Workspace& ws = doc_.ws();
    if (ws.ViewerImage.isNull())
        return;
    viewer_->setImage(ws.ViewerImage);
    zoomPanel_->SetZoom(ws.ViewerImage.size());
}

void ViewArea::fitDrawingView(int mode) {
    DrawingView* view = drawingView(mode);
    const Workspace& ws = doc_.ws();
    const QImage image =
        (mode == kCrazyMode ? ws.CrazyImgEn : ws.DrawImgEn).compose(ws.WorkspaceColor);
    // A mode without a drawing view, or one whose layers compose to no picture, leaves everything
    // as it is.
    if (!view || image.isNull())
        return;
    view->setImage(image);
    // The views share one place and only the shown one is laid out: a view shown just now
    // has not had its size yet, so it is fitted to the place it fills.
    const float fit = FitScale(view->parentWidget()->size(), image.size()) * 100;
    zoomPanel_->setDrawViewFitZoom(float(Round(fit)));
    // Moves the slider to that fit; the views take the new zoom through drawViewZoomRequested.
    zoomPanel_->ImgEnZoom(ZoomSender::Fit);
}

void ViewArea::refreshDrawingView(int mode) {
    DrawingView* view = drawingView(mode);
    const Workspace& ws = doc_.ws();
    const LayeredPicture& layers = mode == kCrazyMode ? ws.CrazyImgEn : ws.DrawImgEn;
    // A view not set up for the open picture has nothing to show yet.
    if (!view || layers.layerCount() == 0 || doc_.busy())
        return;
    // A view that shows a picture of another size is set up anew, and fitted.
    if (view->image().size() != QSize(layers.width(), layers.height()))
        return fitDrawingView(mode);
    const QImage image = layers.compose(ws.WorkspaceColor);
    if (!image.isNull())
        view->setImage(image);
}

void ViewArea::refreshDrawingArea(int mode, const QRect& area) {
    DrawingView* view = drawingView(mode);
    const Workspace& ws = doc_.ws();
    const LayeredPicture& layers = mode == kCrazyMode ? ws.CrazyImgEn : ws.DrawImgEn;
    // A view without a drawing view or of another size falls back to the full refresh, which fits
    // a new picture anew.
    if (!view || view->image().size() != QSize(layers.width(), layers.height()))
        return refreshDrawingView(mode);
    // Only the changed area is composed and handed over with its top-left corner, in picture
    // pixels.
    view->replaceArea(area.topLeft(), layers.compose(area, ws.WorkspaceColor));
}

// The views' background is the colour the workspace swatch shows (the skin's button face until
// the user picks another).
void ViewArea::showBackground() {
    // All three views take the same colour.
    for (ResultViewer* view : resultViewers())
        view->setBackground(TColor(doc_.shown().WorkShape));
}

} // namespace quill::ui
