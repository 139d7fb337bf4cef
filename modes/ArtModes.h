#pragma once
// The art modes as a front end sees them: the run each mode's Start makes and the previews its
// controls ask for. The window names a run by its kind and never includes an engine.
#include <QDateTime>
#include <QImage>
#include <memory>

#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

class CircularPreviewGlyphs;

// The runs a window starts. None: the mode has nothing to run (yet). Video converts the source
// movie, which the window holds open (modes/VideoMode.h).
enum class ModeRun { None, TextMosaic, ASCIIArt, WordArt, CrazyArt, FindDrawLines, TextArt, Video };

// Runs the command of `run` on `ws` (on whatever thread owns it for the run).
RunOutcome RunModeCommand(Workspace& ws, ModeRun run);

// The spiral preview of the mosaic's circle sliders, keeping the characters' shapes from one
// preview to the next (they change only with the font and the scale).
class CircularPreview {
  public:
    CircularPreview();
    ~CircularPreview();
    CircularPreview(const CircularPreview&) = delete;
    CircularPreview& operator=(const CircularPreview&) = delete;

    // The spiral laid out at the source's size, drawn to fit maxSide x maxSide; null without
    // a source.
    QImage draw(const Workspace& ws, int maxSide);

  private:
    std::unique_ptr<CircularPreviewGlyphs> glyphs_;
};

// The word-art tuning view: the whole picture, reduced, as the word-art run would see it.
QImage WordArtTuningPreview(const Workspace& ws);

// The status of a movie run: `label` and the time left, from the frames made since `runStart`.
QString MovieRemainingTime(const QString& label, int firstFrame, int lastFrame, int currentFrame,
                           const QDateTime& runStart, const QDateTime& now);

} // namespace quill
