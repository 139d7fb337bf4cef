#include "output/PictureExport.h"

#include "raster/ImageIO.h"

namespace quill {

QString SaveResultPicture(const QImage& image, const QString& path) {
    // Results are opaque pictures: a Blend result's alpha only served the mixing.
    return SavePicture(image.convertToFormat(QImage::Format_RGB32), path);
}

} // namespace quill
