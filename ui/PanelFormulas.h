#pragma once
// The figures the parameter panel shows beside the sliders: the font-size light of the mosaic, the
// estimated result size, the characters per line of an ASCII result, and what a tab change does.
// Plain functions, so that the boundaries are tested without a window.
#include <QSize>
#include <QString>

#include "workspace/Workspace.h"

namespace quill::ui {

enum class SizeLight { Dark, Red, Yellow, Green };
// Red: the font is too small for the result's height, green: larger than needed, yellow: between.
// Exactly on a boundary the light is dark.
SizeLight UpdateLEDs(int sourceHeight, int sizeBar, int fontSizeBar);

// The size in megabytes (1024 x 1024 bytes) of a 24-bit picture of `source` scaled by the
// active mode's size multiplier.
float EstimatedSizeMB(int artMode, const Panel& panel, QSize source);
// " Size: 1.5 Mb" and the like; `sizeWord` is the language text of the word "Size".
QString SizePanelText(float estimatedMB, const QString& sizeWord);

// The estimated number of characters per line of an ASCII result.
int CharsPerLine(const Panel& panel, int sourceWidth);

// What selecting a tab does. `page` is the tab's object name.
enum class ShownView { Unchanged, Viewer, CrazyView, DrawView, VideoPanel };
struct TabAction {
    const char* page;
    int artMode; // 0: unchanged (Tools)
    ShownView shown;
    int startCaptionKey; // 0: unchanged
    bool startVisible;
    bool pencil;     // the pencil cursor over the view
    bool wordTuning; // the word-art preview is rebuilt first
};
// The tabs in the order of the tab control: Mosaic, ASCII, Word, Crazy, Draw, Text, Video, Tools.
const TabAction* TabActions();
constexpr int kTabCount = 8;
// The row of a page, nullptr for an unknown name.
const TabAction* TabActionOf(const QString& page);

} // namespace quill::ui
