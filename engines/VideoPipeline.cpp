/*
 * Turns one decoded frame into a drawn target. The FX points adjust values first, then the frame
 * becomes the sample and the cleared target is drawn by the ASCII or block engine, or by the row
 * or circular mosaic. The cache keeps character margins and the character set, so they are
 * measured again only when the font's shape changes. The finished target is shared with
 * VideoViewFrame and passed, with its frame number, to FrameMade when that callback is set.
 */
#include "engines/VideoPipeline.h"

#include "engines/AsciiArt.h"
#include "engines/BlockArt.h"
#include "engines/CircularMosaic.h"
#include "engines/FXPoints.h"
#include "engines/TextMosaic.h"
#include "raster/Sampling.h"

namespace quill {

namespace {

// Colour is not compared: a colour change alone keeps the cached measurements.
bool sameShape(const GlyphFont& a, const GlyphFont& b) {
    return a.face == b.face && a.size == b.size && a.weight == b.weight && a.italic == b.italic;
}

void drawMosaic(Workspace& ws, FramePipelineCache& cache) {
    const GlyphFont& font = ws.TargetBmp.font;
    if (!cache.marginsValid || !sameShape(cache.marginsFont, font)) {
        MeasureCharMargins(font, ws.CharMargins);
        cache.marginsFont = font;
        cache.marginsValid = true;
    }
    if (ws.panel.CircBox)
        RunCircularMosaic(ws, ws.TargetBmp, ws.SampleBmp);
    else
        RunTextMosaic(ws, ws.TargetBmp, ws.SampleBmp);
    if (ws.panel.BlendBtn)
        BlendOverSample(ws.TargetBmp, ws.SampleBmp);
}

void drawAscii(Workspace& ws, FramePipelineCache& cache) {
    const GlyphFont& font = ws.TargetBmp.font;
    if (!cache.charSetValid || !sameShape(cache.charSetFont, font)) {
        PrepareCharSet(ws, font);
        cache.charSetFont = font;
        cache.charSetValid = true;
    }
    if (ws.panel.BlokBox)
        RunBlockArt(ws, ws.TargetBmp, ws.SampleBmp);
    else
        RunAsciiArt(ws, ws.TargetBmp, ws.SampleBmp);
    // A video run leaves no text or HTML behind, and the lists must not grow over the frames.
    ws.TextPadLines.clear();
    ws.HTMLPadLines.clear();
}

} // namespace

void ProcessVideoFrame(Workspace& ws, const QImage& frame, FramePipelineCache& cache) {
    if (ws.VideoState != 1)
        return;
    VideoData& v = ws.video;
    if (v.FXCount > 0 && ws.panel.ApplyFXBox)
        ApplyFXPoint(ws);
    // State 2 only stops the loop in feedFrames after this frame, which is still drawn and
    // written.
    if (v.VideoBar > v.LastFrame)
        ws.VideoState = 2;

    if (ws.TargetBmp.width() != frame.width() || ws.TargetBmp.height() != frame.height())
        ws.TargetBmp.setSize(frame.width(), frame.height()); // the block engine resizes it
    ws.TargetBmp.clear(TColorToColor32(ws.BackgroundColor));
    ws.SampleBmp.setImage(frame);
    // The mosaic engine changes the target font's size for each character, so every frame starts
    // again from WorkFont before the cache compares fonts.
    ws.TargetBmp.font = ws.WorkFont;
    if (!ws.KeepRunning)
        ws.VideoState = 2;

    if (ws.panel.VidRadio2)
        drawAscii(ws, cache);
    else
        drawMosaic(ws, cache);
    // The video view shows the frame just made; saving a picture in the video mode saves it.
    ws.VideoViewFrame = ws.TargetBmp.image();
    if (v.FrameMade)
        v.FrameMade(ws.VideoViewFrame, v.VideoBar);
}

} // namespace quill
