#include "workspace/SourcePicture.h"

#include <algorithm>

#include "raster/ImageIO.h"
#include "raster/Imaging.h"
#include "raster/Resample.h"
#include "raster/Rounding.h"

namespace quill {

namespace {

// The alpha channel of a picture, or null when it is opaque everywhere.
QImage TransparencyOf(const QImage& picture) {
    QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* row = alpha.constScanLine(y);
        if (std::any_of(row, row + alpha.width(), [](uchar a) { return a != 255; }))
            return alpha;
    }
    return {};
}

} // namespace

QString OpenPicture(Workspace& ws, const QString& fileName, const std::atomic<bool>* keepRunning) {
    LoadedPicture loaded = LoadPicture(fileName, keepRunning);
    if (!loaded.error.isEmpty())
        return loaded.error;
    QImage& picture = loaded.image;
    const int w = picture.width(), h = picture.height();

    ws.CrazyScratchValid = false;
    ws.SourceFileName = fileName;
    ws.SourceStream.reset();

    // The alpha mask is the picture's alpha channel as grey, white where opaque, all white when
    // the picture has none; SourceBmp keeps the stored colours and takes the mask's intensity as
    // alpha, which for a grey mask is the mask value itself. So SourceBmp is the picture as
    // loaded (made opaque where it has no alpha), and its alpha channel is the mask: the mask
    // keeps only its size rather than being a second picture of the full size.
    if (!loaded.hasAlpha)
        for (int y = 0; y < h; ++y) {
            auto* in = reinterpret_cast<Color32*>(picture.scanLine(y));
            for (int x = 0; x < w; ++x)
                in[x] |= 0xFF000000u;
        }
    ws.SourceBmp.setImage(picture);
    ws.AlphaMaskBmp.setLayoutSize(w, h);
    ws.SampleBmp = ws.SourceBmp;

    // The thumbnail view shows the picture fitted into 105 x 105, never enlarged; ThumbView is
    // the picture at twice that displayed size, by the triangle filter.
    const double zoom = std::min({100.0, kThumbViewSize * 100.0 / w, kThumbViewSize * 100.0 / h});
    const int tw = std::max<long>(1, Round(w * zoom / 50));
    const int th = std::max<long>(1, Round(h * zoom / 50));
    // The channels are resampled independently, so dropping the alpha after the reduction gives
    // the same colours as dropping it before, without a full-size copy.
    const QImage thumb = ResampleImage(picture, tw, th, ResampleFilter::Triangle);
    ws.ThumbAlpha = loaded.hasAlpha ? TransparencyOf(thumb) : QImage();
    ws.ThumbView = thumb.convertToFormat(QImage::Format_RGB32);
    return {};
}

QString OpenPictureForCells(Workspace& ws, const QString& fileName) {
    QString error;
    std::unique_ptr<PictureStream> stream = PictureStream::Open(fileName, error);
    if (!stream)
        return error;
    ws.CrazyScratchValid = false;
    ws.SourceFileName = fileName;
    ws.SourceBmp.setLayoutSize(0, 0);
    ws.AlphaMaskBmp.setLayoutSize(0, 0);
    ws.SampleBmp.setLayoutSize(0, 0);
    ws.ThumbView = QImage();
    ws.ThumbAlpha = QImage();
    ws.SourceStream = std::move(stream);
    return {};
}

bool HasCorrection(const Workspace& ws) {
    const Panel& p = ws.panel;
    return p.BrightnessBar != 0 || p.ContrastBar != 0 || EffectiveSaturation(p.SaturationBar) != 0;
}

void PreProcess(const Workspace& ws, Raster& raster) {
    if (!HasCorrection(ws))
        return;
    const int b = ws.panel.BrightnessBar;
    const int c = ws.panel.ContrastBar;
    const int s = EffectiveSaturation(ws.panel.SaturationBar);
    // The correction works on a 24-bit copy: the raster comes back opaque.
    QImage view = raster.image().convertToFormat(QImage::Format_RGB32);
    AdjustBrightnessContrastSaturation(view, b, c, s);
    view.convertTo(QImage::Format_ARGB32); // in place: no second copy
    GlyphFont keep = raster.font;
    raster.setImage(view);
    raster.font = keep;
}

CorrectionLabels PreProcessLabels(const Workspace& ws) {
    CorrectionLabels l;
    const Panel& p = ws.panel;
    l.SaturationLbl = ws.LangText(111) + QString::asprintf(": %d", p.SaturationBar) + "%";
    l.BrightnessLbl =
        ws.LangText(31) + QString::asprintf(": %d", BrightnessPercent(p.BrightnessBar)) + "%";
    l.ContrastLbl =
        ws.LangText(37) + QString::asprintf(": %d", ContrastPercent(p.ContrastBar)) + "%";
    return l;
}

void ResetCorrection(Panel& panel) {
    panel.BrightnessBar = 0;
    panel.ContrastBar = 0;
    panel.SaturationBar = 0;
}

QImage CorrectionPreview(const Workspace& ws) {
    QImage preview = ws.ThumbView.copy();
    const int b = ws.panel.BrightnessBar, c = ws.panel.ContrastBar;
    const int s = EffectiveSaturation(ws.panel.SaturationBar);
    if (b != 0 || c != 0 || s != 0)
        AdjustBrightnessContrastSaturation(preview, b, c, s);
    return preview;
}

} // namespace quill
