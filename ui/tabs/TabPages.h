#pragma once
// The eight pages of the tab control. The table's controls are made by ControlWidgets; a page
// places them in its settings groups and adds what the table does not hold (edit boxes, buttons,
// previews, the size light), each named as the window's design names it.
#include <QWidget>

#include "ui/ControlWidgets.h"

class QTabWidget;

namespace quill::ui {

// Adds the pages to `tabs` in their order: Mosaic, ASCII, Word, Crazy, Draw, Text, Video, Tools.
void BuildTabPages(QTabWidget* tabs, ControlWidgets& controls);

} // namespace quill::ui
