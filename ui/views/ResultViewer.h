#pragma once
// The viewer of the Mosaic, ASCII, Word and Text results: the picture at a scale, panned by
// dragging with the left button or by the wheel (Shift+wheel sideways), without scroll bars,
// centred while it is smaller than the view. Ctrl+wheel asks for the next zoom step and keeps the
// picture point under the pointer there.
// It paints only what is visible, from the halved copies when reduced, so that a result of some
// hundred megapixels pans and zooms as quickly as a small one.
#include <QImage>
#include <QWidget>

#include "raster/Color.h"
#include "ui/views/ImagePyramid.h"
#include "ui/views/Zoom.h"

namespace quill::ui {

class ResultViewer : public QWidget {
    Q_OBJECT

  public:
    explicit ResultViewer(QWidget* parent = nullptr);

    // Shows a picture, sharing its pixels. A picture of the size shown before keeps the view's
    // position (a run made again is compared in place); another is shown centred.
    void setImage(QImage image);
    const QImage& image() const { return pyramid_.picture(); }
    // Puts a changed area of the picture in place (at `at`, in picture pixels) and repaints only
    // where it shows.
    void replaceArea(QPoint at, const QImage& part);
    int levelCount() const { return pyramid_.levelCount(); }

    // Scale of the whole picture (1: one picture pixel per view pixel). The point at the view's
    // centre stays there.
    void setScale(float scale);
    float scale() const { return scale_; }

    // The text an empty view shows in its middle (how to open a picture); "" for none.
    void setHint(const QString& hint);
    const QString& hint() const { return hint_; }

    void setBackground(TColor colour);
    TColor background() const { return background_; }

    // The view's top-left corner in the scaled picture's pixels: negative while the picture is
    // narrower or lower than the view and centred in it.
    QPoint scrollPosition() const { return offset_; }
    void setScrollPosition(QPoint position);
    void scrollBy(QPoint delta) { setScrollPosition(offset_ + delta); }

    // The pan in progress: the left button is down on the view, last seen at OldMousePos (view
    // pixels).
    bool MouseDragging() const { return mouseDragging_; }
    QPoint OldMousePos() const { return oldMousePos_; }

  signals:
    // Ctrl+wheel: the zoom is to go this many steps (fewer than 0: smaller). Whoever sets the
    // new scale does it before returning.
    void zoomStepRequested(int steps);

  protected:
    // The cursor over the view: the arrow, the pointing hand when enlarged, the four arrows
    // while panning.
    virtual void updateCursor();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QSize scaledSize() const;
    QPoint clamped(QPoint offset) const;
    // The offset that keeps the picture point at the view's centre there after a change of
    // scale or view size.
    QPoint keepCentre(QSize oldView, float oldScale) const;

    ImagePyramid pyramid_;
    float scale_ = 1.0f;
    QPoint offset_;
    TColor background_ = MakeTColor(181, 171, 145);
    bool mouseDragging_ = false;
    QPoint oldMousePos_;
    WheelNotches zoomNotches_;
    QImage frame_; // the visible part, kept between paints
    QString hint_;
};

} // namespace quill::ui
