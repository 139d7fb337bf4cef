/*
 * Builds every page of the tab control in the order of the mode table. Each table entry's id picks
 * the page class to construct, and the page is stored in its typed field and added as a tab under
 * the entry's caption. The tab order therefore follows the table, the same order TabPages::all()
 * lists.
 */
#include "ui/tabs/TabPages.h"

#include <QTabWidget>

#include "ui/ModeTabs.h"

namespace quill::ui {

TabPages TabPages::build(QTabWidget* tabs, ControlWidgets& controls) {
    TabPages pages;
    for (const ModeTab& tab : ModeTabs()) {
        TabPage* page = nullptr;
        switch (tab.id) {
        case TabId::Mosaic:
            page = pages.mosaic = new MosaicTab(controls, tabs);
            break;
        case TabId::ASCII:
            page = pages.ascii = new AsciiTab(controls, tabs);
            break;
        case TabId::Word:
            page = pages.word = new WordTab(controls, tabs);
            break;
        case TabId::Crazy:
            page = pages.crazy = new CrazyTab(controls, tabs);
            break;
        case TabId::Draw:
            page = pages.draw = new DrawTab(controls, tabs);
            break;
        case TabId::Text:
            page = pages.text = new TextTab(controls, tabs);
            break;
        case TabId::Video:
            page = pages.video = new VideoTab(controls, tabs);
            break;
        case TabId::Tools:
            page = pages.tools = new ToolsTab(controls, tabs);
            break;
        }
        // The caption is read from the table as UTF-8.
        tabs->addTab(page, QString::fromUtf8(tab.tabCaption));
    }
    return pages;
}

} // namespace quill::ui
