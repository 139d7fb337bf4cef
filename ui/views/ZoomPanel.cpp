/*
 * A row of the zoom slider, its label, the Fit, 1x and 2x buttons and the crazy layer's
 * transparency slider, kept in step with the document's ZoomBar and TransBar controls. A slider
 * move, button or wheel step becomes a new ZoomBar through setZoomBar; when the value actually
 * changes, the document's announcement comes back to followControls, which sets the slider with
 * its signals blocked and applies the zoom. When the value is unchanged, the scale or label is
 * applied at once. The result viewer is scaled directly, while for art modes from kCrazyMode up
 * the zoom goes out as drawViewZoomRequested.
 */
#include "ui/views/ZoomPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "ui/views/ResultViewer.h"

namespace quill::ui {
namespace {

constexpr int kPanelHeight = 41;

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Never cut: the sliders give way instead.
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return label;
}

QSlider* MakeSlider(const QString& name, const ControlSpec& spec, int pageStep, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(spec.min, spec.max);
    slider->setSingleStep(1);
    // The page step is what Page Up/Down and clicks beside the handle move.
    slider->setPageStep(pageStep);
    return slider;
}

// A button that gives up the style's least width (about 80 pixels) when the panel is narrow, down
// to its caption: the zoom slider keeps room at the window's least size.
class CompactButton : public QPushButton {
  public:
    CompactButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize minimumSizeHint() const override {
        // The caption's width plus 16 pixels of padding, at the style's height.
        return {fontMetrics().horizontalAdvance(text()) + 16,
                QPushButton::minimumSizeHint().height()};
    }
};

} // namespace

ZoomPanel::ZoomPanel(Document& doc, ResultViewer& viewer, QWidget* parent)
    : QWidget(parent), doc_(doc), viewer_(viewer) {
    setObjectName(QStringLiteral("ZoomPanel"));
    setFixedHeight(kPanelHeight);

    zoomBar_ = MakeSlider(QStringLiteral("ZoomBar"), ControlOf(&Panel::ZoomBar), kZoomStep, this);
    // Set before the valueChanged connections are made, so these starting values are not written
    // back to the document.
    zoomBar_->setValue(doc_.shown().ZoomBar);
    zoomLbl_ = MakeLabel(QStringLiteral("ZoomLbl"), ZoomLabel(100), this);
    // Wide enough for the widest label, "200%", so the row does not shift as the zoom changes.
    zoomLbl_->setMinimumWidth(zoomLbl_->fontMetrics().horizontalAdvance(ZoomLabel(kZoomMax)));
    transLbl_ = MakeLabel(QStringLiteral("TransLbl"), QStringLiteral("Transparency"), this);
    transBar_ = MakeSlider(QStringLiteral("TransBar"), ControlOf(&Panel::TransBar), 10, this);
    transBar_->setValue(doc_.shown().TransBar);
    // Hidden until setTransparencyShown shows them with the crazy view.
    transLbl_->hide();
    transBar_->hide();
    zoomBar_->setMinimumWidth(80);
    transBar_->setMinimumWidth(60);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(MakeLabel(QStringLiteral("Label10"), QStringLiteral("Zoom"), this));
    layout->addWidget(zoomBar_, 3);
    layout->addWidget(zoomLbl_);
    const struct {
        const char* name;
        const char* caption;
        ZoomSender sender;
    } buttons[] = {{"ZoomBtn0", "Fit", ZoomSender::Fit},
                   {"ZoomBtn1", "1x", ZoomSender::OneX},
                   {"ZoomBtn2", "2x", ZoomSender::TwoX}};
    for (const auto& b : buttons) {
        auto* button = new CompactButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this,
                [this, sender = b.sender] { Viewer32Zoom(sender); });
        layout->addWidget(button);
    }
    layout->addSpacing(12);
    layout->addWidget(transLbl_);
    layout->addWidget(transBar_, 2);
    layout->addStretch(1);

    connect(zoomBar_, &QSlider::valueChanged, this, [this](int v) {
        // A move that changes the document's value is applied when followControls comes back; one
        // that does not is applied here.
        if (!setZoomBar(v))
            Viewer32Zoom(ZoomSender::Slider);
    });
    connect(transBar_, &QSlider::valueChanged, this,
            [this](int v) { doc_.setControl(&Panel::TransBar, v); });
    connect(&doc_, &Document::controlsShown, this, &ZoomPanel::followControls);
    connect(&doc_, &Document::controlsChanged, this, [this](const ChangedControls& changed) {
        // The layer takes the opacity once the change is the workspace's (after a run).
        if (Touches(changed, {&Panel::TransBar}))
            emit crazyLayerTransparency(255 - doc_.ws().panel.TransBar);
    });
}

void ZoomPanel::SetZoom(QSize picture) {
    // The fit is kept for the Fit button and set at once, but the scale then ends as the slider's
    // value / 100 either way, so a fit of 0.03 shows at 0.05.
    viewerFitScale_ = FitScale(viewer_.size(), picture);
    viewer_.setScale(viewerFitScale_);
    if (!setZoomBar(ZoomBarOfScale(viewerFitScale_)))
        Viewer32Zoom(ZoomSender::None);
}

void ZoomPanel::Viewer32Zoom(ZoomSender sender) {
    // From the crazy mode up, the slider zooms the drawing views instead.
    if (doc_.artMode() >= kCrazyMode) {
        ImgEnZoom(sender);
        return;
    }
    // Example: a viewer fit of 0.38 under Fit gives 38; the slider and no sender keep the
    // document's value, clamped.
    const int bar = Viewer32ZoomBar(sender, doc_.shown().ZoomBar, viewerFitScale_);
    // A new position is announced, and the announcement comes back here as the slider's change.
    if (setZoomBar(bar))
        return;
    viewer_.setScale(ViewerScaleOf(bar));
    zoomLbl_->setText(ZoomLabel(bar));
}

void ZoomPanel::ImgEnZoom(ZoomSender sender) {
    // The fit comes from drawViewFitZoom_, which ViewArea sets before it calls this with Fit.
    const int bar = ImgEnZoomBar(sender, doc_.shown().ZoomBar, drawViewFitZoom_);
    if (setZoomBar(bar))
        return;
    zoomLbl_->setText(ZoomLabel(bar));
    emit drawViewZoomRequested(bar);
}

void ZoomPanel::followView(bool drawingView, int drawingViewZoom) {
    // The drawing views give their own zoom; the viewer's comes from its scale, so 0.45 gives 45.
    const int bar = drawingView ? drawingViewZoom : ZoomBarOfScale(viewer_.scale());
    // A value already there announces nothing, so the label is set here.
    if (!setZoomBar(bar))
        zoomLbl_->setText(ZoomLabel(bar));
}

void ZoomPanel::stepZoom(int steps) {
    // The announcement of the new position sets the scale (followControls).
    setZoomBar(SteppedZoom(doc_.shown().ZoomBar, steps));
}

void ZoomPanel::setTransparencyShown(bool shown) {
    transLbl_->setVisible(shown);
    transBar_->setVisible(shown);
}

bool ZoomPanel::setZoomBar(int zoomBar) {
    // setControl returns the controls it changed; a non-empty result means the value was new.
    return !doc_.setControl(&Panel::ZoomBar, zoomBar).empty();
}

void ZoomPanel::followControls(const ChangedControls& changed) {
    const ControlSpec* zoom = &ControlOf(&Panel::ZoomBar);
    const ControlSpec* trans = &ControlOf(&Panel::TransBar);
    const Panel& panel = doc_.shown();
    for (const ControlSpec* spec : changed) {
        if (spec == zoom) {
            // Blocked so that setting the slider does not emit valueChanged and call setZoomBar
            // again.
            const QSignalBlocker blocker(zoomBar_);
            zoomBar_->setValue(panel.ZoomBar);
            // Applied as if the user had moved the slider, from the value the document holds.
            Viewer32Zoom(ZoomSender::Slider);
        } else if (spec == trans) {
            // Blocked likewise, so the shown value is not written back through setControl.
            const QSignalBlocker blocker(transBar_);
            transBar_->setValue(panel.TransBar);
        }
    }
}

} // namespace quill::ui
