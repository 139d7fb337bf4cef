#pragma once
// The "Print options" window: a preview of the picture inside the outline of a page with the
// cuts between the sheets, the orientation, page fill or centring at a scale, and the number of
// divisions per side (the picture is spread over n x n sheets). It only chooses; the print
// command prints.
#include <QDialog>
#include <QImage>

#include "output/PrintLayout.h"

class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace quill {
class Workspace;
}

namespace quill::ui {

class PrintPreview;

class PrintOptionsWindow : public QDialog {
    Q_OBJECT

  public:
    explicit PrintOptionsWindow(QWidget* parent = nullptr);

    // Prepares the window for a picture (the preview keeps a reduced copy). The orientation and
    // the centring stay as the user left them; the divisions start at 1, the control showing it.
    void prepare(const QImage& picture, const Workspace& ws);
    PrintChoice choice() const;
    void setChoice(const PrintChoice& choice);

    QSlider* scaleBar() const { return scaleBar_; }
    QSpinBox* divisions() const { return divsUD_; }
    QLabel* pageCount() const { return label5_; }
    QLabel* relativeScale() const { return label3_; }

  private:
    void refresh();

    PrintPreview* preview_ = nullptr;
    QRadioButton* orient1_ = nullptr; // landscape
    QRadioButton* orient2_ = nullptr; // portrait
    QRadioButton* centerBox_ = nullptr;
    QRadioButton* fillBox_ = nullptr;
    QLabel* label2_ = nullptr; // "Scale"
    QSlider* scaleBar_ = nullptr;
    QLabel* label3_ = nullptr; // the relative scale
    QSpinBox* divsUD_ = nullptr;
    QLabel* label5_ = nullptr; // the number of sheets
    QList<std::pair<QWidget*, int>> texts_;
};

} // namespace quill::ui
