/*
 * Writes result pictures to files, picking the format by extension or by a save dialog's filter
 * index, and chooses which workspace picture each mode exports. SaveResultPicture derives the
 * format from the suffix of path or typeOf and drops alpha before writing. SavePicture takes
 * ModePicture, replaces the extension through WithoutExtension and writes JPEG or BMP.
 */
#include "output/PictureExport.h"

#include <QFileInfo>

#include "raster/ImageIO.h"
#include "workspace/DrawingViews.h"
#include "workspace/Messages.h"

namespace quill {

QString SaveResultPicture(const QImage& image, const QString& path, const QString& typeOf) {
    // Example: path "out.tmp" with typeOf "final.PNG" gives suffix "png", so the temporary file is
    // written as PNG.
    const QString suffix = QFileInfo(typeOf.isEmpty() ? path : typeOf).suffix().toLower();
    if (!IsWritablePictureExtension(suffix))
        return QStringLiteral("%1: unknown picture type \"%2\" (use .png, .jpg, .jpeg or .bmp)")
            .arg(typeOf.isEmpty() ? path : typeOf, suffix);
    const bool png = suffix == QLatin1String("png");
    // Any other accepted suffix, such as jpg or jpeg, is written as JPEG.
    const char* format = png ? "PNG" : suffix == QLatin1String("bmp") ? "BMP" : "JPEG";
    constexpr int kJpegQuality = 90;
    // Results are opaque pictures: a Blend result's alpha only served the mixing. BMP and JPEG
    // leave the alpha out by themselves; PNG gets the same pixels seen as RGB32, without a copy
    // (the PNG writers drop the fourth byte of RGB32 pixels unread).
    if (!png || image.format() != QImage::Format_ARGB32)
        return SavePicture(png ? image.convertToFormat(QImage::Format_RGB32) : image, path, format,
                           kJpegQuality);
    // The RGB32 view borrows image's pixel buffer, so it is only valid while image is; the next
    // two lines carry over the source's resolution, which the view does not take from the buffer.
    QImage opaque(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                  QImage::Format_RGB32);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    return SavePicture(opaque, path, format, kJpegQuality);
}

QImage ModePicture(const Workspace& ws) {
    switch (ws.ArtMode) {
    case kCrazyMode:
        // The layer count is checked first, so a view without that layer gives a null picture.
        return ws.CrazyImgEn.layerCount() > kPaintingLayer
                   ? ws.CrazyImgEn.layer(kPaintingLayer).picture.image()
                   : QImage();
    case kDrawMode:
        return ws.DrawImgEn.layerCount() > kDrawTextLayer
                   ? ws.DrawImgEn.layer(kDrawTextLayer).picture.image()
                   : QImage();
    case kVideoMode:
        return ws.VideoViewFrame;
    default:
        return ws.ViewerImage;
    }
}

QString WithoutExtension(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf('/');
    const qsizetype dot = fileName.lastIndexOf('.');
    // dot > slash keeps dots in folder names: "a.d/b" stays whole and "a/b.png" gives "a/b"; with
    // neither, both are -1 and the name is kept.
    return dot > slash ? fileName.left(dot) : fileName;
}

QString SavePicture(const Workspace& ws, const QString& fileName, int filterIndex,
                    QString* written) {
    const char* format = filterIndex == 1 ? "JPEG" : filterIndex == 2 ? "BMP" : nullptr;
    if (!format)
        return ws.LangText(kMsgNotAPictureFilter).arg(fileName, QString::number(filterIndex));
    const QImage picture = ModePicture(ws);
    if (picture.isNull() || picture.width() == 0)
        return ws.LangText(kMsgNoPictureToSave);
    const QString path = WithoutExtension(fileName) + (filterIndex == 1 ? ".jpg" : ".bmp");
    // The imaging library's default JPEG quality.
    const QString e =
        quill::SavePicture(picture.convertToFormat(QImage::Format_RGB32), path, format, 80);
    if (e.isEmpty() && written)
        *written = path;
    return e;
}

} // namespace quill
