/*
 * Holds the fixed table of tab rows and answers lookups on it. A row is found by TabId through its
 * position, or by page object name or --tab name through a linear search. The --tab names are
 * listed in row order. ResultViewOf maps an art mode alone to its view and does not read the
 * table.
 */
#include "ui/ModeTabs.h"

namespace quill::ui {

namespace {
using R = ResultView;
// clang-format off
constexpr ModeTab kModeTabs[kTabCount] = {
    {TabId::Mosaic, "TabSheet1", "mosaic", 156, " Mosaic", "TextMosaic2", "Text Mosaic",
     kMosaicMode, ModeRun::TextMosaic, R::Viewer, 4, true, false},
    {TabId::ASCII, "TabSheet2", "ascii", 157, " ASCII", "ASCIIArt1", "ASCII Art",
     kASCIIMode, ModeRun::ASCIIArt, R::Viewer, 248, true, false},
    {TabId::Word, "TabSheet3", "word", 158, " Word", "WordArt1", "Word Art",
     kWordMode, ModeRun::WordArt, R::Viewer, 253, true, true},
    {TabId::Crazy, "TabSheet4", "crazy", 159, " Crazy", "CrazyArt1", "Crazy Art",
     kCrazyMode, ModeRun::CrazyArt, R::CrazyView, 249, true, false},
    {TabId::Draw, "TabSheet5", "draw", 160, " Draw", "TextDraw1", "Text Draw",
     kDrawMode, ModeRun::FindDrawLines, R::DrawView, 247, true, false},
    {TabId::Text, "TabSheet7", "text", 141, " Text", "TextArt1", "Text Art",
     kWordMode, ModeRun::TextArt, R::Viewer, 250, false, true},
    {TabId::Video, "TabSheet8", "video", 163, " Video", "VideoArt1", "Video Text",
     kVideoMode, ModeRun::Video, R::VideoPanel, 252, true, false},
    {TabId::Tools, "TabSheet6", "tools", 142, " Tools", "Tools2", "Tools",
     0, ModeRun::None, R::Unchanged, 0, true, false},
};
// clang-format on
} // namespace

std::span<const ModeTab> ModeTabs() { return kModeTabs; }

// Indexes by the enum's value, so the rows must stay in TabId order: Text's row (page TabSheet7)
// is sixth and Tools' row (TabSheet6) last.
const ModeTab& ModeTabOf(TabId id) { return kModeTabs[int(id)]; }

const ModeTab* FindModeTab(const QString& name) {
    // The first matching row wins: a page name must match exactly, while a --tab name matches in
    // any case, so "ASCII" and "ascii" both find the second row.
    for (const ModeTab& tab : kModeTabs)
        if (name == QLatin1String(tab.page) ||
            name.compare(QLatin1String(tab.name), Qt::CaseInsensitive) == 0)
            return &tab;
    return nullptr;
}

QStringList ModeTabNames() {
    QStringList names;
    for (const ModeTab& tab : kModeTabs)
        names << QString::fromLatin1(tab.name);
    return names;
}

ResultView ResultViewOf(int artMode) {
    switch (artMode) {
    case kCrazyMode:
        return ResultView::CrazyView;
    case kDrawMode:
        return ResultView::DrawView;
    case kVideoMode:
        return ResultView::VideoPanel;
    // Mosaic, ASCII and word modes, and 0 (the Tools row's mode), all come here.
    default:
        return ResultView::Viewer;
    }
}

} // namespace quill::ui
