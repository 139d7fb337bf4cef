#include "ui/PanelPreviews.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "ui/views/ResultViewer.h"
#include "ui/views/ViewArea.h"
#include "workspace/SourcePicture.h"

namespace quill::ui {

namespace {
constexpr int kThumbSide = 105;
} // namespace

PanelPreviews::PanelPreviews(Document& doc, const TabPages& pages, QLabel* thumbnail,
                             ViewArea& views, QObject* parent)
    : QObject(parent), doc_(doc), pages_(pages), thumbnail_(thumbnail), views_(views) {
    circularTimer_.setSingleShot(true);
    circularTimer_.setInterval(0);
    connect(&circularTimer_, &QTimer::timeout, this, &PanelPreviews::showCircularPreview);
    connect(&doc_, &Document::controlsChanged, this, &PanelPreviews::onControlsChanged);
    connect(&doc_, &Document::sourceChanged, this, [this] {
        showThumbnail();
        WordArtTuning();
    });
    connect(&doc_, &Document::textureChanged, this, &PanelPreviews::showTexturePreview);
}

void PanelPreviews::onControlsChanged(const ChangedControls& changed) {
    if (doc_.ws().Updating)
        return;
    if (Touches(changed, {&Panel::BrightnessBar, &Panel::ContrastBar, &Panel::SaturationBar}))
        showCorrectionPreview();
    if (Touches(changed, {&Panel::CircRadBar, &Panel::CircKernBar}))
        requestCircularPreview();
    if (Touches(changed, {&Panel::ContrastBar2, &Panel::ThresholdBar, &Panel::DensityBar,
                          &Panel::LineDistBar2}))
        WordArtTuning();
    if (Touches(changed, {&Panel::TextureTransBar, &Panel::TextureSizeBar}))
        showTexturePreview();
}

void PanelPreviews::showThumbnail() {
    const QImage& thumb = doc_.ws().ThumbView;
    thumbnail_->setPixmap(thumb.isNull() ? QPixmap()
                                         : QPixmap::fromImage(thumb.scaled(
                                               kThumbSide, kThumbSide, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation)));
}

void PanelPreviews::showCorrectionPreview() {
    if (doc_.busy() || doc_.ws().ThumbView.isNull())
        return;
    const QImage preview = CorrectionPreview(doc_.ws());
    thumbnail_->setPixmap(QPixmap::fromImage(
        preview.scaled(kThumbSide, kThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PanelPreviews::showCircularPreview() {
    if (doc_.busy() || doc_.artMode() != kMosaicMode)
        return;
    // Drawn at the size the viewer can show: a larger picture gets the same spiral, reduced.
    const ResultViewer* viewer = views_.viewer();
    const qreal ratio = viewer->devicePixelRatioF();
    const int side = int(std::max(viewer->width(), viewer->height()) * ratio);
    const QImage preview = circular_.draw(doc_.ws(), std::max(side, 512));
    if (!preview.isNull())
        views_.showPreview(preview);
}

void PanelPreviews::WordArtTuning() {
    if (doc_.busy())
        return;
    const QImage preview = WordArtTuningPreview(doc_.ws());
    pages_.word->tuningView()->setPixmap(preview.isNull() ? QPixmap()
                                                          : QPixmap::fromImage(preview));
}

void PanelPreviews::showTexturePreview() {
    const Workspace& ws = doc_.ws();
    if (ws.TextureImg.width() == 0)
        return;
    const QImage texture = ws.TextureImg.compose(ws.WorkspaceColor);
    const double zoom = doc_.shown().TextureSizeBar / 10.0;
    pages_.tools->texturePreview()->setPixmap(QPixmap::fromImage(
        texture.scaled(int(texture.width() * zoom), int(texture.height() * zoom))));
}

} // namespace quill::ui
