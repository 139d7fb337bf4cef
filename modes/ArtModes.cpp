/*
 * Maps each ModeRun to its engine's Start function and hands the previews and the movie status
 * text on to the engines. Callers of these functions need no engine headers.
 */
#include "modes/ArtModes.h"

#include "engines/AsciiArt.h"
#include "engines/CircularMosaic.h"
#include "engines/CrazyArt.h"
#include "engines/TextArt.h"
#include "engines/TextDraw.h"
#include "engines/TextMosaic.h"
#include "engines/VideoRun.h"
#include "engines/WordArt.h"

namespace quill {

// Video and None return a default RunOutcome without running anything.
RunOutcome RunModeCommand(Workspace& ws, ModeRun run) {
    switch (run) {
    case ModeRun::TextMosaic:
        return StartTextMosaic(ws);
    case ModeRun::ASCIIArt:
        return StartASCIIArt(ws);
    case ModeRun::WordArt:
        return StartWordArt(ws);
    case ModeRun::CrazyArt:
        return StartCrazyArt(ws);
    case ModeRun::FindDrawLines:
        return StartFindDrawLines(ws);
    case ModeRun::TextArt:
        return StartASCIIText(ws);
    case ModeRun::Video: // needs the source movie: RunMovieConversion
    case ModeRun::None:
        break;
    }
    return {};
}

// The glyph cache is owned here and passed to each draw, so it lasts from one preview to the next.
CircularPreview::CircularPreview() : glyphs_(std::make_unique<CircularPreviewGlyphs>()) {}

CircularPreview::~CircularPreview() = default;

QImage CircularPreview::draw(const Workspace& ws, int maxSide) {
    return PreviewCircularText(ws, maxSide, glyphs_.get());
}

QImage WordArtTuningPreview(const Workspace& ws) { return WordArtPreview(ws); }

QString MovieRemainingTime(const QString& label, int firstFrame, int lastFrame, int currentFrame,
                           const QDateTime& runStart, const QDateTime& now) {
    return RemainingTimeText(label, firstFrame, lastFrame, currentFrame, runStart, now);
}

} // namespace quill
