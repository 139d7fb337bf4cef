#pragma once
// A colour shape of the Tools tab: a filled box that reports a press (the window then asks for a
// colour) and shows a TColor.
#include <QWidget>

#include "raster/Color.h"

namespace quill::ui {

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

class ColourSwatch : public QWidget {
    Q_OBJECT

  public:
    explicit ColourSwatch(QWidget* parent = nullptr);
    void setColour(TColor c);
    TColor colour() const { return colour_; }
    QSize sizeHint() const override { return {40, 22}; }

  signals:
    void pressed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    TColor colour_ = kBlack;
};

} // namespace quill::ui
