/*
 * Maps each scratch kind to its copy's file name, and keeps in-memory results in one slot per
 * kind.
 */
#include "workspace/ScratchStore.h"

namespace quill {

QString ScratchName(ScratchKind kind) {
    switch (kind) {
    case ScratchKind::Crazy:
        return QStringLiteral("crazyimg~.bmp");
    case ScratchKind::Draw:
        return QStringLiteral("drawimg~.bmp");
    case ScratchKind::Result:
        break;
    }
    return QStringLiteral("text32~.bmp");
}

QString ScratchInMemory::keep(ScratchKind kind, const QImage& image) {
    // The slot is the enum's value (Result 0, Crazy 1, Draw 2); keeping here never fails.
    kept_[std::size_t(kind)] = image;
    return {};
}

ScratchCopy ScratchInMemory::take(ScratchKind kind) { return {kept_[std::size_t(kind)], {}}; }

} // namespace quill
