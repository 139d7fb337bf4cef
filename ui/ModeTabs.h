#pragma once
// The one table of the window's tabs and the art modes they show: the page, its name on the
// command line, its entry in the Windows menu, the mode it selects, what Start runs there, where
// the result is shown and Start's caption. The tab pages, the language binder, the tab change,
// Start and the program's --tab option all read it; no other place lists the tabs.
#include <QString>
#include <QStringList>
#include <span>

#include "modes/ArtModes.h"

namespace quill::ui {

// The pages in the order of the tab control.
enum class TabId { Mosaic, ASCII, Word, Crazy, Draw, Text, Video, Tools };

// Where a mode's result is shown.
enum class ResultView { Unchanged, Viewer, CrazyView, DrawView, VideoPanel };

struct ModeTab {
    TabId id;
    const char* page;         // the page's object name
    const char* name;         // --tab NAME
    int tabCaptionKey;        // language key of the tab's caption
    const char* tabCaption;   // its built-in caption
    const char* windowsEntry; // the Windows menu's entry that shows or hides the tab
    const char* windowsCaption;
    int artMode;         // the mode it selects; 0: the mode stays (Tools)
    ModeRun run;         // what Start runs; None with a visible Start: nothing yet
    ResultView view;     // where the result is shown
    int startCaptionKey; // Start's caption; 0: unchanged
    bool startVisible;   // the Text tab's art follows each key: it has no Start
    bool wordTuning;     // the word-art tuning view is rebuilt on selection
};

std::span<const ModeTab> ModeTabs();
constexpr int kTabCount = 8;
const ModeTab& ModeTabOf(TabId id);
// The row of a page's object name or of a --tab name (without regard to case); nullptr when
// none has it.
const ModeTab* FindModeTab(const QString& name);
// The --tab names in page order.
QStringList ModeTabNames();
// The mode whose results are shown in `view`.
ResultView ResultViewOf(int artMode);

} // namespace quill::ui
