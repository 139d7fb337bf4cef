/*
 * Derives a result's size from the source picture and a multiplier counted in half steps, and
 * refuses with RunRefused when no picture is open or the result would pass kMaxOutputPixels.
 */
#include "workspace/OutputSize.h"

#include "raster/Rounding.h"
#include "workspace/Messages.h"
#include "workspace/RunProtocol.h"

namespace quill {

void RequireSourcePicture(const Workspace& ws) {
    if (ws.SourceSize().isEmpty())
        throw RunRefused(ws.LangText(kMsgNoSourcePicture));
}

QSize OutputSize(const Workspace& ws, int sizeMultiplier) {
    RequireSourcePicture(ws);
    const QSize source = ws.SourceSize();
    // Multiplier 3 on a 100 x 40 source gives 150 x 60.
    return QSize(int(Round(sizeMultiplier / 2.0 * source.width())),
                 int(Round(sizeMultiplier / 2.0 * source.height())));
}

QSize RequireOutputSize(const Workspace& ws, int sizeMultiplier) {
    const QSize out = OutputSize(ws, sizeMultiplier);
    // Widened to qint64 so that multiplying two large sides cannot overflow before the comparison.
    const qint64 w = out.width(), h = out.height();
    if (w * h > kMaxOutputPixels)
        throw RunRefused(ws.LangText(kMsgOutputTooLarge).arg(ws.SourceFileName).arg(w).arg(h));
    return out;
}

} // namespace quill
