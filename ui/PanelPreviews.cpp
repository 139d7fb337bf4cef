#include "ui/PanelPreviews.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "ui/views/ResultViewer.h"
#include "ui/views/ViewArea.h"
#include "workspace/SourcePicture.h"

namespace quill::ui {

namespace {
constexpr int kThumbSide = 105;

// Behind transparency, as picture programs show it: white and grey squares of this many view
// pixels.
constexpr int kChessSquare = 8;

// A picture drawn over the chessboard; `ratio` is the screen's pixel ratio, so that the squares
// keep their size in view pixels at every scaling.
QImage OverChessboard(const QImage& picture, qreal ratio) {
    QImage board(picture.size(), QImage::Format_RGB32);
    board.fill(Qt::white);
    QPainter painter(&board);
    const int side = std::max(1, int(std::lround(kChessSquare * ratio)));
    for (int y = 0; y < board.height(); y += side)
        for (int x = (y / side) % 2 * side; x < board.width(); x += 2 * side)
            painter.fillRect(x, y, side, side, QColor(204, 204, 204));
    painter.drawImage(0, 0, picture);
    return board;
}

// A picture scaled to fit `box` (view pixels) at the screen's resolution `ratio`, keeping its
// shape, over the chessboard where it has transparency; with `enlarge` false a picture that
// already fits keeps its size.
QPixmap FittedPixmap(const QImage& picture, QSize box, qreal ratio, bool enlarge = true) {
    if (picture.isNull())
        return {};
    const QSize device = (QSizeF(box) * ratio).toSize();
    QImage fitted =
        !enlarge && picture.width() <= device.width() && picture.height() <= device.height()
            ? picture
            : picture.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (fitted.hasAlphaChannel())
        fitted = OverChessboard(fitted, ratio);
    QPixmap pixmap = QPixmap::fromImage(fitted);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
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

void PanelPreviews::showThumbnail() { showOnThumbnail(doc_.ws().ThumbView, true); }

void PanelPreviews::showCorrectionPreview() {
    if (doc_.busy() || doc_.ws().ThumbView.isNull())
        return;
    // A correction makes the run sample transparent areas as opaque ones: so does the preview.
    showOnThumbnail(CorrectionPreview(doc_.ws()), !HasCorrection(doc_.ws()));
}

void PanelPreviews::showOnThumbnail(const QImage& picture, bool transparent) {
    const QImage& alpha = doc_.ws().ThumbAlpha;
    QImage shown = picture;
    if (transparent && !alpha.isNull() && alpha.size() == picture.size()) {
        shown = picture.convertToFormat(QImage::Format_ARGB32);
        shown.setAlphaChannel(alpha);
    }
    thumbnail_->setPixmap(
        FittedPixmap(shown, QSize(kThumbSide, kThumbSide), thumbnail_->devicePixelRatioF()));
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
    // The whole picture, shrunk to the view.
    QLabel* view = pages_.word->tuningView();
    view->setPixmap(FittedPixmap(WordArtTuningPreview(doc_.ws()), view->contentsRect().size(),
                                 view->devicePixelRatioF(), false));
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
