#pragma once
// The figures the parameter panel shows beside the sliders: the font-size light of the mosaic, the
// estimated result size and the characters per line of an ASCII result.
// Plain functions, so that the boundaries are tested without a window.
#include <QSize>
#include <QString>

#include "modes/ModeFigures.h"
#include "workspace/Workspace.h"

namespace quill::ui {

enum class SizeLight { Dark, Red, Yellow, Green };
// Red: the font is too small for the result's height, green: larger than needed, yellow: between.
// Exactly on a boundary the light is dark.
SizeLight UpdateLEDs(int sourceHeight, int sizeBar, int fontSizeBar);

// The estimated result size: EstimatedSizeMB (modes/ModeFigures.h).
using quill::EstimatedSizeMB;
// " Size: 1.5 Mb" and the like; `sizeWord` is the language text of the word "Size".
QString SizePanelText(float estimatedMB, const QString& sizeWord);

// The estimated number of characters per line of an ASCII result.
int CharsPerLine(const Panel& panel, int sourceWidth);

} // namespace quill::ui
