#pragma once
// The crazy and the draw view: the layered picture shown as the result viewer shows a result
// (reduced from its halved copies, only the visible part drawn), taking the pen instead of the
// pan. Any button held over it is the pen; the wheel scrolls and Ctrl+wheel zooms as in the
// result viewer. Points go out in picture pixels.
#include "modes/HandDrawing.h"
#include "ui/views/ResultViewer.h"

namespace quill::ui {

class DrawingView : public ResultViewer {
    Q_OBJECT

  public:
    explicit DrawingView(QWidget* parent = nullptr);

    // The zoom in percent; the picture point under a view point follows it.
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    QPoint pictureOf(QPointF viewPoint) const;

    void setPenCursor(PenCursor cursor);
    PenCursor penCursor() const { return cursor_; }
    // While a run works on the views they take no input.
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool inputEnabled() const { return inputEnabled_; }

  signals:
    void penPressed(QPoint picturePoint);
    void penMoved(QPoint picturePoint);
    void penReleased();

  protected:
    void updateCursor() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int zoom_ = 100;
    PenCursor cursor_ = PenCursor::Pencil;
    bool inputEnabled_ = true;
    bool penDown_ = false;
};

} // namespace quill::ui
