/*
 * Word art: the picture file becomes a grey mask the size of TargetBmp, and a grid is walked over
 * it row by row. At each dark grid point picked at random, one text line is drawn. Its size grows
 * with darkness, and its length is chosen to match the dark run to its right. The covered mask
 * area is then whitened so later points skip it. StartWordArt runs this inside RunCommand after
 * loading the text and sizing the target, then keeps the result as a scratch file.
 */
#include "engines/WordArt.h"

#include "engines/AsciiArt.h"
#include "engines/ScratchResult.h"
#include "engines/TextMosaic.h"
#include "raster/ImageIO.h"
#include "raster/Imaging.h"
#include "raster/Random.h"
#include "raster/Resample.h"
#include "raster/Rounding.h"
#include "workspace/Messages.h"

namespace quill {

namespace {
// The minimum TextLastIndex, which means 65 lines, as the refusal message reports with +1.
constexpr int kMinTextLastIndex = 64;
constexpr Color32 kMaskWhite = 0xFFFFFFFF;

// Reads the blue channel as the grey level. The mask has already been turned grey.
int greyAt(const Raster& mask, int x, int y) { return BlueOf32(mask.pixel(x, y)); }

// The mask of a run: the picture file as it is now, or the open picture when the file can no
// longer be read.
Raster buildMask(const Workspace& ws) {
    // The file is read again for each run. If that fails, the picture already open is used.
    const LoadedPicture loaded = LoadPicture(ws.SourceFileName, &ws.KeepRunning);
    const QImage& picture = loaded.error.isEmpty() ? loaded.image : ws.SourceBmp.image();
    Raster mask(WordArtMask(picture, ws.panel.ContrastBar2, ws.panel.ThresholdBar));
    // Resampled to the target's size, so mask coordinates are target coordinates.
    ResampleBitmap32(mask, ws.TargetBmp.width(), ws.TargetBmp.height(), &ws.KeepRunning);
    // CountDarkRun measures M heights in this font.
    mask.font = ws.WorkFont;
    return mask;
}

void whiten(Raster& mask, int x0, int y0, int w, int h) {
    // The rectangle is clipped to the mask on all four sides. A negative origin starts at 0.
    const int x1 = std::min(mask.width(), x0 + w), y1 = std::min(mask.height(), y0 + h);
    for (int y = std::max(0, y0); y < y1; ++y)
        for (int x = std::max(0, x0); x < x1; ++x)
            mask.setPixel(x, y, kMaskWhite);
}
} // namespace

QImage WordArtMask(const QImage& picture, int contrast, int threshold) {
    QImage mask = picture.convertToFormat(QImage::Format_RGB32);
    ConvertToGray(mask);
    AdjustContrast(mask, contrast);
    // For example, threshold 40 turns 215..255 white. RunWordArt's limit of 215 then skips those
    // points.
    CastColorRange(mask, 255 - threshold, 255, kMaskWhite);
    return mask;
}

QImage WordArtPreview(const Workspace& ws) {
    return WordArtMask(ws.ThumbView, ws.panel.ContrastBar2, ws.panel.ThresholdBar);
}

int CountDarkRun(const Raster& mask, int x, int y, int limit) {
    // Kept at least 1, so the ratio below never divides by zero.
    const int hm = std::max(1, mask.textHeight(u"M"));
    const int last = mask.height() - 1;
    y = std::clamp(y, 0, last);
    // For example, with hm 12 and y 100, the second row is 106. Near the bottom it is clamped to
    // the last row.
    const int y2 = std::min(int(Round(y + hm / 2.0)), last);
    int count = 0;
    for (int c = std::max(0, x + 1); c < mask.width(); ++c) {
        count += (greyAt(mask, c, y) < limit) + (greyAt(mask, c, y2) < limit);
        // Each column adds up to 2, so with hm 10 counting stops once the count passes 200.
        if (double(count) / hm > 20)
            break;
    }
    return count;
}

QString PickWord(const Workspace& ws, int w) {
    const int lastIndex = ws.TextLastIndex;
    // LengthOrder holds TextLines indices in order of length. value() gives an empty string for an
    // index outside TextLines.
    auto entry = [&ws](int i) { return ws.TextLines.value(ws.LengthOrder.at(std::size_t(i))); };
    int i = 1, width = 0;
    // A long text has thousands of short lines to measure: a cancelled run stops measuring (the
    // word is then not drawn).
    while (width < w && i < lastIndex && ws.KeepRunning) {
        width = ws.TargetBmp.textWidth(entry(i));
        ++i;
    }
    // Shifted by a random amount around the match. Values below 1 or above lastIndex are redrawn
    // near that end, and the clamp keeps the result within 1..lastIndex.
    int b = i + 8 - Random(16);
    if (b < 1)
        b = Random(15) + 1;
    if (b > lastIndex)
        b = lastIndex - Random(15);
    return entry(std::clamp(b, 1, lastIndex));
}

void ReadBasicWordData(Workspace& ws) {
    ws.SizeMultiplier = ws.panel.SizeBar3;
    ws.FontSize = ws.panel.FontSizeBar3;
    // Sizes TargetBmp from the source with the size multiplier before the font is set on it.
    SizeTargetToSource(ws, ws.SizeMultiplier);
    ws.TargetBmp.font = ws.WorkFont;
    ws.TargetBmp.font.size = ws.FontSize;
    ws.Label2 = GridSizeLabel(ws);
}

void RunWordArt(Workspace& ws) {
    const Panel& p = ws.panel;
    Raster& target = ws.TargetBmp;
    const int density = p.DensityBar;
    // The grid step in mask pixels. For example, LineDistBar2 12 gives 3, and it is never below 1.
    const int step = std::max(1, int(Round(p.LineDistBar2 / 4.0)));
    const int limit = 255 - p.ThresholdBar;
    Raster mask = buildMask(ws);
    // Cancelled while the picture was being loaded or resampled.
    if (!ws.KeepRunning)
        return;
    const int maskW = mask.width(), maskH = mask.height();
    ws.progress->setMax(maskH - 2 * step);
    // Under a fixed seed each row starts from the seed and its own number, so that a run can
    // be repeated; otherwise from the clock.
    const bool repeatable = RandomSeededExplicitly();
    const std::uint64_t baseSeed = RandomSeed();
    // Rows stop 2*step short of the bottom, the same end the progress maximum uses.
    for (int y = step, row = 0; y < maskH - 2 * step; y += step, ++row) {
        if (repeatable)
            SeedRandom(baseSeed + std::uint64_t(row));
        else
            SeedRandomFromClock();
        for (int x = step; x < maskW - step; x += step) {
            const int g = greyAt(mask, x, y);
            if (g >= limit)
                continue;
            // Only a Random(100) draw below density places a word, so density works as a
            // percentage.
            if (Random(100) >= density)
                continue;
            // Darker is bigger. With FontSize 10, grey 0 gives 25 and grey 255 gives 2.
            const int size = int(Round((2.5 - 2.3 * g / 255) * ws.FontSize));
            if (p.FontChangeBar2 > 0 && Random(10) < p.FontChangeBar2)
                target.font.face = FontList().at(Random(kRandomFontFaces));
            target.font.size = std::max(1, size);
            const int h = std::max(1, target.textHeight(u"M"));
            // Jittered around the grid point, and kept inside the mask on every side.
            const int xw = std::clamp(x + h / 2 - Random(h), 0, maskW - 1);
            const int yw = std::clamp(y + h / 2 - Random(h), 0, maskH - 1);
            const int w = CountDarkRun(mask, xw, yw, limit);
            const QString word = PickWord(ws, w);
            // PickWord stops measuring on cancel, so the word it returns is not drawn.
            if (!ws.KeepRunning)
                break;
            target.textOut(xw, yw, word);
            // Whitened w wide and h tall from where the word starts, so neighbouring points in
            // that area are skipped.
            whiten(mask, xw, yw, w, h);
            ws.AppendPlacedGlyph(xw, yw, ws.GlyphAngle, ws.WorkFont.color, size, word);
        }
        ws.progress->setValue(y + step);
        if (!ws.KeepRunning) {
            // A cancelled run leaves the progress bar empty.
            ws.progress->setValue(0);
            return;
        }
        ws.progress->pumpEvents();
    }
}

RunOutcome StartWordArt(Workspace& ws) {
    const RunSpec spec{ws.LangText(232), ws.LangText(241)};
    QString scratchError;
    const RunOutcome outcome = RunCommand(ws, spec, [&ws, &scratchError] {
        RequireSourcePicture(ws);
        if (const QString e = LoadRunText(ws); !e.isEmpty())
            throw RunRefused(e);
        // The lines the user sees: those that are not empty (an empty file has none, not -1).
        if (ws.TextLastIndex < kMinTextLastIndex)
            throw RunRefused(
                ws.LangText(kMsgTooFewWordLines)
                    .arg(ws.panel.QuickBox ? QStringLiteral("QuickText") : ws.TextFileName)
                    .arg(ws.TextLastIndex + 1)
                    .arg(kMinTextLastIndex + 1));
        ReadBasicWordData(ws);
        RunWordArt(ws);
        // The viewer shares the pixels until one side changes them.
        ws.ViewerImage = ws.TargetBmp.image();
        // A failure to keep the result does not fail the run. It is attached to the outcome below.
        scratchError = ws.scratch().keep(ScratchKind::Result, ws.ViewerImage);
    });
    return WithScratchError(outcome, scratchError);
}

} // namespace quill
