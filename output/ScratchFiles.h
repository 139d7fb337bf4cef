#pragma once
// The untextured results kept as BMP files in a folder of the user's own (the workspace's
// TempDir), so that a large result does not stay in memory after its run. Each kind remembers
// whether its file holds the latest result: a file left by an earlier run or by a write that
// failed is never read back.
#include <QString>
#include <array>

#include "workspace/ScratchStore.h"

namespace quill {

class Workspace;

class ScratchFiles : public ScratchStore {
  public:
    // The workspace gives the messages their language; it owns the store it installs.
    ScratchFiles(const Workspace& ws, const QString& folder);

    // Writes the kind's file (the folder's ScratchName). On failure the message names the file.
    [[nodiscard]] QString keep(ScratchKind kind, const QImage& image) override;
    // Reads the kind's file back when it holds the latest result; a message naming the file when
    // that result could not be written or cannot be read.
    [[nodiscard]] ScratchCopy take(ScratchKind kind) override;

    QString path(ScratchKind kind) const;

  private:
    enum class State { None, Written, Failed };
    const Workspace& ws_;
    QString folder_;
    std::array<State, 3> state_{};
    std::array<QString, 3> failure_;
};

} // namespace quill
