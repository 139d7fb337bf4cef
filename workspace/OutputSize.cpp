#include "workspace/OutputSize.h"

#include "raster/Rounding.h"
#include "workspace/RunProtocol.h"

namespace quill {

QSize OutputSize(const Workspace& ws, int sizeMultiplier) {
    const QSize source = ws.SourceSize();
    if (source.isEmpty())
        throw RunRefused(QStringLiteral("no source picture is open"));
    return QSize(int(Round(sizeMultiplier / 2.0 * source.width())),
                 int(Round(sizeMultiplier / 2.0 * source.height())));
}

QSize RequireOutputSize(const Workspace& ws, int sizeMultiplier) {
    const QSize out = OutputSize(ws, sizeMultiplier);
    const qint64 w = out.width(), h = out.height();
    if (w * h > kMaxOutputPixels)
        throw RunRefused(QStringLiteral("%1: the output would be %2 x %3 pixels, more than this "
                                        "program makes; choose a smaller size multiplier")
                             .arg(ws.SourceFileName)
                             .arg(w)
                             .arg(h));
    return out;
}

} // namespace quill
