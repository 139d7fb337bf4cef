#pragma once
// The eight pages of the tab control, each a class of its own that hands out its widgets typed.
// The table's controls are made by ControlWidgets; a page places them in its settings groups and
// adds what the table does not hold (edit boxes, buttons, previews, the size light).
#include "ui/tabs/AsciiTab.h"
#include "ui/tabs/CrazyTab.h"
#include "ui/tabs/DrawTab.h"
#include "ui/tabs/MosaicTab.h"
#include "ui/tabs/TextTab.h"
#include "ui/tabs/ToolsTab.h"
#include "ui/tabs/VideoTab.h"
#include "ui/tabs/WordTab.h"

class QTabWidget;

namespace quill::ui {

struct TabPages {
    MosaicTab* mosaic = nullptr;
    AsciiTab* ascii = nullptr;
    WordTab* word = nullptr;
    CrazyTab* crazy = nullptr;
    DrawTab* draw = nullptr;
    TextTab* text = nullptr;
    VideoTab* video = nullptr;
    ToolsTab* tools = nullptr;

    // The pages in the order of the mode table.
    QList<TabPage*> all() const { return {mosaic, ascii, word, crazy, draw, text, video, tools}; }

    // Adds the pages to `tabs` in the order of the mode table.
    static TabPages build(QTabWidget* tabs, ControlWidgets& controls);
};

} // namespace quill::ui
