#pragma once
// The source picture: opening a file into SourceBmp (with its alpha), AlphaMaskBmp, SampleBmp
// and ThumbView, and the colour correction of the Tools tab.
#include <QString>

#include "workspace/Workspace.h"

namespace quill {

constexpr int kThumbViewSize = 105; // the source thumbnail's view, in pixels

// Opens a picture file. On failure returns a message naming the file and the problem and
// leaves the previous picture as it was. `keepRunning`, when given, stops the reading once it
// is cleared (an error then).
[[nodiscard]] QString OpenPicture(Workspace& ws, const QString& fileName,
                                  const std::atomic<bool>* keepRunning = nullptr);
// Opens a picture only to reduce it to a cell grid (the ASCII and block modes of the command
// line): reads its header now and decodes it during the run, so that a large picture is never
// held whole. SourceBmp, the mask and the thumbnail stay empty. Same errors as OpenPicture.
[[nodiscard]] QString OpenPictureForCells(Workspace& ws, const QString& fileName);

// Whether brightness, contrast or saturation is set, so that PreProcess changes pixels.
bool HasCorrection(const Workspace& ws);
// Applies the current brightness, contrast and saturation to a raster in place; any correction
// makes the raster fully opaque. Does nothing when all three are 0.
void PreProcess(const Workspace& ws, Raster& raster);

struct CorrectionLabels {
    QString SaturationLbl, BrightnessLbl, ContrastLbl;
};
// The three labels of the colour-correction sliders.
CorrectionLabels PreProcessLabels(const Workspace& ws);
// "Restore": the three sliders back to 0.
void ResetCorrection(Panel& panel);
// The thumbnail preview of the current correction: ThumbView adjusted.
QImage CorrectionPreview(const Workspace& ws);

// Saturation as the adjustment takes it: positive slider values count five times.
inline int EffectiveSaturation(int s) { return s > 0 ? 5 * s : s; }

} // namespace quill
