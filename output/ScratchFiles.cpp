/*
 * Keeps each scratch kind's result as a BMP file in the folder and records, per kind, whether the
 * latest keep succeeded. keep marks the kind Failed before writing and Written only when the write
 * reports no message. take reads back only a Written file, returns the stored failure for a Failed
 * kind, and returns an empty copy for a kind never kept.
 */
#include "output/ScratchFiles.h"

#include "raster/ImageIO.h"
#include "workspace/Messages.h"
#include "workspace/Workspace.h"

namespace quill {

ScratchFiles::ScratchFiles(const Workspace& ws, const QString& folder) : ws_(ws), folder_(folder) {}

QString ScratchFiles::path(ScratchKind kind) const { return folder_ + "/" + ScratchName(kind); }

QString ScratchFiles::keep(ScratchKind kind, const QImage& image) {
    const std::size_t k = std::size_t(kind);
    // Until the write succeeds, the file (if any) is an older result.
    state_[k] = State::Failed;
    failure_[k] = folder_.isEmpty() ? ws_.LangText(kMsgNoScratchFolder).arg(ScratchName(kind))
                                    : SavePicture(image, path(kind), "BMP", 100);
    if (failure_[k].isEmpty())
        state_[k] = State::Written;
    return failure_[k];
}

ScratchCopy ScratchFiles::take(ScratchKind kind) {
    const std::size_t k = std::size_t(kind);
    switch (state_[k]) {
    case State::None:
        return {};
    case State::Failed:
        // The reader gets the keep's own failure text inside this message, for example the
        // missing-folder message or the save error.
        return {QImage(), ws_.LangText(kMsgResultNotKept).arg(failure_[k])};
    case State::Written:
        break;
    }
    LoadedPicture loaded = LoadPicture(path(kind));
    return {std::move(loaded.image), loaded.error};
}

} // namespace quill
