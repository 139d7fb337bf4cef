#include "workspace/OutputSize.h"

#include "raster/Rounding.h"
#include "workspace/Messages.h"
#include "workspace/RunProtocol.h"

namespace quill {

void RequireSourcePicture(const Workspace& ws) {
    if (ws.SourceSize().isEmpty())
        throw RunRefused(ws.LangText(kMsgNoSourcePicture));
}

QSize RequireOutputSize(const Workspace& ws, int sizeMultiplier) {
    RequireSourcePicture(ws);
    const QSize source = ws.SourceSize();
    const qint64 w = Round(sizeMultiplier / 2.0 * source.width());
    const qint64 h = Round(sizeMultiplier / 2.0 * source.height());
    if (w * h > kMaxOutputPixels)
        throw RunRefused(ws.LangText(kMsgOutputTooLarge)
                             .arg(ws.SourceFileName)
                             .arg(w)
                             .arg(h));
    return QSize(int(w), int(h));
}

} // namespace quill
