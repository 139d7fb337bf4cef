#pragma once
// The untextured results that later steps start from: the texture overlay lays its texture under
// them, and the crazy mode's next run continues the painting its last run left. Run commands
// hand their finished result to the store the front end installed; readers take the latest one
// back, or a message saying why there is none, never an older result.
#include <QImage>
#include <QString>
#include <array>

namespace quill {

enum class ScratchKind { Result, Crazy, Draw };

// The name of a kind's copy: text32~.bmp (the viewer's result), crazyimg~.bmp (the crazy
// painting layer), drawimg~.bmp (the draw view's text layer).
QString ScratchName(ScratchKind kind);

struct ScratchCopy {
    QImage image;  // null when there is none
    QString error; // why there is none although a run kept one (names the copy); "" otherwise
};

class ScratchStore {
  public:
    virtual ~ScratchStore() = default;
    // Keeps `image` as the latest result of its kind. Returns "" or a message naming the copy;
    // after a failure the kind holds nothing, so that no reader takes an older result for it.
    [[nodiscard]] virtual QString keep(ScratchKind kind, const QImage& image) = 0;
    // The latest result kept of that kind.
    [[nodiscard]] virtual ScratchCopy take(ScratchKind kind) = 0;
};

// Keeps the results in memory, shared with the caller's picture (no copy is made until one of
// the two changes). The workspace's store until a front end installs another.
class ScratchInMemory : public ScratchStore {
  public:
    [[nodiscard]] QString keep(ScratchKind kind, const QImage& image) override;
    [[nodiscard]] ScratchCopy take(ScratchKind kind) override;

  private:
    std::array<QImage, 3> kept_;
};

} // namespace quill
