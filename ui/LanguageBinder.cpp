/*
 * Puts language texts on the main window's widgets by object name. `BoundTexts` joins the fixed
 * table with one tab row per mode tab and sorts the rows by key. `ApplyDesignCaptions` and
 * `ApplyLanguageTexts` walk those rows and the `ToolTipTexts` rows, and pass each to `show`.
 * `show` finds every object under the window with the row's name, drops any that sit in a window
 * of their own, and hands the rest to `setText`. `setText` picks the setter from the row's kind
 * or, failing that, from the object's type. Captions that Qt reads mnemonics from go through
 * `Plain` first.
 */
#include "ui/LanguageBinder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "ui/Mnemonics.h"
#include "ui/ModeTabs.h"
#include "ui/ToolTipTexts.h"
#include "workspace/Workspace.h"

namespace quill::ui {

namespace {

using S = Shown;

// Key order, one row per place; a key shown in several places has several rows. The tabs' rows
// come from the mode table (BoundTexts adds them). The print options window is a window of its
// own and not in this table.
constexpr BoundText kBoundTexts[] = {
    {1, "BitBtn3", S::Button, 0, "Initial Font"},
    {2, "BrowserBtn", S::Button, 0, "Open in browser"},
    {3, "NoteBox", S::CheckBox, 0, " Open in notepad"},
    {3, "NotePadBtn", S::Button, 0, "Open in notepad"},
    {4, "StartBtn", S::Button, 0, "Start Text Mosaic"},
    {5, "Button1", S::Button, 0, "Self test"},
    {6, "ClearBtn", S::Button, 0, "Clear"},
    {6, "ClearDrawBtn", S::Button, 0, "Clear"},
    {7, "ShadeSizeLbl", S::ValueLabel, 0, "Shade size: 0%", true},
    {8, "Frame2SrcBtn", S::Button, 0, "Frame as source"},
    {9, "ASCIIVwBox", S::CheckBox, 0, " ASCII view"},
    {10, "BlackWhiteBox", S::CheckBox, 0, " b/w"},
    {11, "BlokBox", S::CheckBox, 0, " Use block characters"},
    {12, "BoldBox", S::CheckBox, 0, "Bold"},
    {13, "BWHTMLBox", S::CheckBox, 0, " Black and white HTML"},
    {14, "CircBox", S::CheckBox, 0, " Apply circular text"},
    {15, "CircRotBox", S::CheckBox, 0, " Don't rotate the characters"},
    {16, "DrawLayerBox", S::CheckBox, 0, " Show drawn lines"},
    {17, "DynWordBox", S::CheckBox, 0, " Dynamic words"},
    {18, "GridLayerBox", S::CheckBox, 0, " Show grid"},
    {19, "HQBox", S::CheckBox, 0, " HiQuality preview"},
    {20, "HTMLBox", S::CheckBox, 0, " Open in internet browser"},
    {21, "InvertBox", S::CheckBox, 0, " Invert limits"},
    {22, "ItalicBox", S::CheckBox, 0, "Italic"},
    {23, "ShadeAngleLbl", S::ValueLabel, 0, "Shade angle: 0°", true},
    {24, "QuickBox", S::CheckBox, 0, " Use QuickText:"},
    {25, "RandCharBox", S::CheckBox, 0, " Random chars"},
    {26, "TextLayerBox", S::CheckBox, 0, " Show text art"},
    {27, "TypeWriterBox", S::CheckBox, 0, " Use typewriter font"},
    {28, "WordEdit", S::EditBox, 0, "Use CTRL+SHIFT to write this text"},
    {29, "AmountLbl", S::ValueLabel, 0, "Density: 75%"},
    {29, "DensityLbl", S::ValueLabel, 0, "Density: 75%"},
    {30, "AngleVariationLbl", S::ValueLabel, 0, "Angle variation: 0%"},
    {31, "BrightnessLbl", S::ValueLabel, 0, "Brightness: 0%"},
    {32, "ChaoticLbl", S::ValueLabel, 0, "Chaoticness: 0"},
    {33, "CharsLineLbl", S::ValueLabel, 0, "Est. number of chars per line: 80"},
    {34, "CircKernLbl", S::ValueLabel, 0, "Kerning: 0"},
    {34, "KernLbl", S::ValueLabel, 0, "Kerning: 0", true},
    {35, "CircRadLbl", S::ValueLabel, 0, "Circle density: 20"},
    {36, "CodecLbl", S::ValueLabel, 0, "Selected codec:"},
    {37, "ContrastLbl", S::ValueLabel, 0, "Contrast: 0%"},
    {37, "ContrastLbl2", S::ValueLabel, 0, "Contrast: 0%"},
    {38, "CBShade", S::CheckBox, 0, " Apply shade"},
    {39, "CoverLbl", S::ValueLabel, 0, "Coverage: 50%"},
    {40, "CutOffLbl", S::ValueLabel, 0, "Cut-off: 10%"},
    {40, "ThresholdLbl", S::ValueLabel, 0, "Cut-off: 10%"},
    {41, "CutOffLbl2", S::ValueLabel, 0, "Sharpness: 10"},
    {42, "Label65", S::Label, 0, "Shade color"},
    {43, "DrawLinesLbl", S::Label, 0, "Est. number of chars per line: 80"},
    {44, "DynamicLbl", S::ValueLabel, 0, "Dynamics: 0"},
    {45, "FontAngleLbl", S::ValueLabel, 0, "Font angle: 0°"},
    {46, "FontChangeLbl", S::ValueLabel, 0, "Font change: 0"},
    {46, "FontChangeLbl2", S::ValueLabel, 0, "Font change: 0"},
    {46, "FontChangeLbl3", S::ValueLabel, 0, "Font change: 0"},
    {47, "ApplyFXBox", S::CheckBox, 0, " Apply the effects"},
    {48, "GroupBox24", S::GroupBox, 0, "Shade settings"},
    {49, "FontSizeLbl", S::ValueLabel, 0, "Font size: 16"},
    {49, "FontSizeLbl2", S::ValueLabel, 0, "Font size: 16"},
    {49, "FontSizeLbl3", S::ValueLabel, 0, "Font size: 16"},
    {49, "FontSizeLbl4", S::ValueLabel, 0, "Font size: 16"},
    {49, "FontSizeLbl5", S::ValueLabel, 0, "Font size: 16"},
    {49, "MacroSizeLbl", S::ValueLabel, 0, "Font size: 16"},
    {49, "MicroSizeLbl", S::ValueLabel, 0, "Font size: 16"},
    {50, "GroupBox25", S::GroupBox, 0, "Advanced settings"},
    {54, "FrameCountLbl", S::ValueLabel, 0, "Amount of frames: 0"},
    {55, "FrameNrLbl", S::ValueLabel, 0, "Frame: 0/0"},
    {55, "FrameNrLbl2", S::ValueLabel, 0, "Frame: 0/0"},
    {55, "FXList", S::ListColumn, 1, "Frame"},
    {57, "FrameRateLbl", S::ValueLabel, 0, "Framerate: 0 fps"},
    {58, "FrameSizeLbl", S::ValueLabel, 0, "Frame size: 0x0 pixels"},
    {59, "IntensityLbl", S::ValueLabel, 0, "Filter intensity: 3"},
    {60, "Label1", S::Label, 0, "Color match engine"},
    {61, "Label10", S::Label, 0, "Zoom"},
    {62, "GroupBox7", S::GroupBox, 0, "Color source"},
    {63, "GroupBox13", S::GroupBox, 0, "Source movie"},
    {64, "GroupBox14", S::GroupBox, 0, "Cinetyped movie"},
    {65, "GroupBox18", S::GroupBox, 0, "Input video player"},
    {66, "Label15", S::Label, 0, "Transparency"},
    {66, "TransLbl", S::Label, 0, "Transparency"},
    {66, "TextureTransLbl", S::ValueLabel, 0, "Transparency: 50%"},
    {67, "GroupBox19", S::GroupBox, 0, "Available codecs"},
    {68, "GroupBox22", S::GroupBox, 0, "Type of movie art"},
    {69, "GroupBox10", S::GroupBox, 0, "Layer & quality settings"},
    {70, "GroupBox12", S::GroupBox, 0, "Size settings"},
    {71, "Label2", S::ValueLabel, 0, "Mosaic size: 0 x 0"},
    {72, "Label20", S::Label, 0, "FPS"},
    {73, "Label28", S::Label, 0, "Begin"},
    {74, "Label29", S::Label, 0, "End"},
    {75, "Label21", S::Label, 0, "Workspace color"},
    {76, "GroupBox4", S::GroupBox, 0, "ASCII Art settings"},
    {77, "GroupBox2", S::GroupBox, 0, " Text Mosaic settings"},
    {78, "GroupBox15", S::GroupBox, 0, "FX data points"},
    {79, "GroupBox1", S::GroupBox, 0, "Font settings"},
    {80, "GroupBox23", S::GroupBox, 0, "Output video player"},
    {81, "GroupBox3", S::GroupBox, 0, "Text Mosaic options"},
    {82, "GroupBox5", S::GroupBox, 0, "Color settings"},
    {83, "Label34", S::Label, 0, "Effect base"},
    {84, "GroupBox0", S::GroupBox, 0, "Automation settings"},
    {85, "GroupBox8", S::GroupBox, 0, "Font dynamics"},
    {86, "GroupBox11", S::GroupBox, 0, " Text Art settings"},
    {87, "Label5", S::Label, 0, "Background color"},
    {88, "Label56", S::Label, 0, "Text for Text Art transformation"},
    {89, "Label57", S::Label, 0, "Macro font"},
    {90, "Label6", S::Label, 0, "Match engine"},
    {91, "Label60", S::Label, 0, "Micro font"},
    {92, "Label64", S::Label, 0, "HTML text color"},
    {93, "GroupBox16", S::GroupBox, 0, "Text options"},
    {94, "GroupBox17", S::GroupBox, 0, "  Color correction"},
    {95, "GroupBox20", S::GroupBox, 0, "Textures"},
    {96, "Label74", S::Label, 0, "Available textures"},
    {97, "GroupBox21", S::GroupBox, 0, "Circle settings"},
    {98, "GroupBox6", S::GroupBox, 0, "Word art"},
    {99, "GroupBox9", S::GroupBox, 0, "Media info & settings"},
    {100, "LineDistLbl", S::ValueLabel, 0, "Line distance: 38"},
    {100, "LineDistLbl2", S::ValueLabel, 0, "Line distance: 38"},
    {102, "LumLimitLbl", S::ValueLabel, 0, "Luminance limit: 0%"},
    {105, "MovieLengthLbl", S::ValueLabel, 0, "Movie length: 0 sec"},
    {106, "NrCharLbl", S::ValueLabel, 0, "Nr. of characters: 0"},
    {107, "PenThickLbl", S::ValueLabel, 0, "Pen thickness: 9"},
    {108, "PosLbl", S::ValueLabel, 0, "Position: 00:00:00"},
    {108, "PosLbl2", S::ValueLabel, 0, "Position: 00:00:00"},
    {110, "SatLimitLbl", S::ValueLabel, 0, "Saturation limit: 0%"},
    {111, "SaturationLbl", S::ValueLabel, 0, "Saturation: 0%"},
    {112, "SensitivityLbl", S::ValueLabel, 0, "Lumen effect: 0%"},
    {113, "SizeLbl", S::ValueLabel, 0, "Size multiplier: 1.0x"},
    {113, "SizeLbl2", S::ValueLabel, 0, "Size multiplier: 1.0x"},
    {113, "SizeLbl3", S::ValueLabel, 0, "Size multiplier: 1.0x"},
    {116, "SizeVariationLbl", S::ValueLabel, 0, "Size variation: 0%"},
    {117, "TextureSizeLbl", S::ValueLabel, 0, "Size: 1.0x"},
    {117, "FXList", S::ListColumn, 2, "Size"},
    {121, "VarianceLbl", S::ValueLabel, 0, "Variance: 70%"},
    {122, "Aboutus1", S::MenuItem, 0, "About us"},
    {123, "Contactus1", S::MenuItem, 0, "Contact us"},
    {124, "Exit1", S::MenuItem, 0, "Exit"},
    {125, "File1", S::MenuItem, 0, "File"},
    {126, "Help1", S::MenuItem, 0, "Help"},
    {127, "LoadFXfile1", S::MenuItem, 0, "Load FX file"},
    {128, "Newpicture1", S::MenuItem, 0, "New picture"},
    {129, "Newtext1", S::MenuItem, 0, "New text"},
    {130, "Open1", S::MenuItem, 0, "Open picture"},
    {131, "Openproject1", S::MenuItem, 0, "Open project"},
    {132, "Opensourcemovie1", S::MenuItem, 0, "Open source movie"},
    {133, "Print1", S::MenuItem, 0, "Print"},
    {134, "Projects1", S::MenuItem, 0, "Projects"},
    {135, "Readtext1", S::MenuItem, 0, "Read text"},
    {136, "Save1", S::MenuItem, 0, "Save picture"},
    {137, "SaveHTML1", S::MenuItem, 0, "Save HTML"},
    {138, "Saveproject1", S::MenuItem, 0, "Save project"},
    {139, "Savetext1", S::MenuItem, 0, "Save text"},
    {140, "Savecinetypedmovie1", S::MenuItem, 0, "Save cinetyped movie"},
    {141, "Textmosaic1", S::MenuItem, 0, "Text"},
    {142, "Tools1", S::MenuItem, 0, "Tools"},
    {143, "Cinetyper1", S::MenuItem, 0, "Cinetyper"},
    {144, "Webupdate1", S::MenuItem, 0, "Web update"},
    {145, "Showtext1", S::MenuItem, 0, "Show text"},
    {146, "OwnChrRadio", S::RadioButton, 0, "Use own characters"},
    {147, "RB1", S::RadioButton, 0, " Color select"},
    {148, "RB2", S::RadioButton, 0, " Random"},
    {149, "RB3", S::RadioButton, 0, " Picture"},
    {150, "UseXChrRadio", S::RadioButton, 0, " Use:"},
    {151, "VidRadio1", S::RadioButton, 0, " Text mosaic"},
    {152, "VidRadio2", S::RadioButton, 0, " ASCII art"},
    {153, "PreResetBtn", S::Button, 0, "Restore"},
    {154, "SpeedButton1", S::Button, 0, "Apply"},
    {155, "ZoomBtn0", S::Button, 0, "Fit"},
    {174, "FXList", S::ListColumn, 3, "Angle"},
    {175, "FXList", S::ListColumn, 4, "Rand"},
    {177, "Language1", S::MenuItem, 0, "Language"},
    {179, "WordBox", S::CheckBox, 0, " Keep words"},
    {180, "Skin1", S::MenuItem, 0, "Skin"},
    {181, "CBKern", S::CheckBox, 0, " Constant kerning"},
    // The idle status; start-up sets it again once everything is loaded.
    {254, "StatusPanel", S::StatusPanel, 0, ""},
    {365, "ReloadBtn", S::Button, 0, "Reload"},
    {366, "AudioBox", S::CheckBox, 0, " Keep the sound"},
};

// Whether `object` sits in `window` itself rather than in a window of its own (a dialog made
// with the main window as its parent may reuse a designer name such as "Label2"). Menus are
// pop-up windows of their own but belong to the window whose menu bar shows them.
bool inWindow(const QObject* object, const QWidget* window) {
    // `show` passes only descendants of `window`, so the walk climbs until it meets `window`
    // unless a window in between stops it first.
    for (const QObject* o = object; o && o != window; o = o->parent()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // A top-level widget between the object and `window` means the object belongs to a dialog
        // or other separate window. For example, a "Label2" inside a dialog whose parent is the
        // main window returns false here. A menu of the menu bar is let through, and so are the
        // entries in it.
        if (w && w->isWindow() && !qobject_cast<const QMenu*>(w))
            return false;
    }
    // The climb reached `window` or ran out of parents without meeting another window.
    return true;
}

// The row names the page, but the caption belongs to the tab widget. The page sits inside the tab
// widget's internal page stack, not directly under the tab widget, so this climbs through its
// ancestors.
void setTabText(QWidget* page, const QString& text) {
    for (QObject* o = page->parent(); o; o = o->parent())
        if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
            // `indexOf` gives -1 when the page is not one of this tab widget's pages, and then no
            // caption is written.
            if (const int index = tabs->indexOf(page); index >= 0)
                tabs->setTabText(index, text);
            // The search stops at the first tab widget found, whether or not the page belongs to
            // it, so an outer tab widget is never tried.
            return;
        }
}

// Each list type keeps its header text in a different place, so the object's runtime type picks
// the setter. An object that is none of these list types is left as it is.
void setColumnText(QObject* list, int column, const QString& text) {
    if (auto* tree = qobject_cast<QTreeWidget*>(list)) {
        // A tree widget's header item holds the text of every column.
        tree->headerItem()->setText(column, text);
    } else if (auto* table = qobject_cast<QTableWidget*>(list)) {
        // A column past the table's column count is skipped rather than widening the table. For
        // example, column 4 on a three-column table writes nothing.
        if (column < table->columnCount()) {
            // An existing header item is reused. Otherwise a new item is made, and the table takes
            // ownership of it.
            if (QTableWidgetItem* item = table->horizontalHeaderItem(column))
                item->setText(text);
            else
                table->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(list); view && view->model()) {
        // Any other item view writes through its model's header data. Nothing changes where the
        // model does not accept header data.
        view->model()->setHeaderData(column, Qt::Horizontal, text);
    }
}

// Buttons, group boxes, tabs, menus and actions take "&" as the mark of a shortcut letter; the
// texts are plain ("Layer & quality settings"), so their "&" is doubled to show as one (the menus'
// letters are the program's: ui/Mnemonics).
QString Plain(const QString& text) { return LiteralCaption(text); }

// The row's kind decides for tooltips, tabs and list columns. Every other kind is decided by the
// object's type, tried in this order. Check boxes and radio buttons are QAbstractButtons, so they
// take the button branch. An object matching no branch keeps its text.
void setText(QObject* object, const BoundText& bound, const QString& text) {
    // Tooltips take the text unescaped, since a tooltip reads no "&" mnemonic.
    if (bound.on == Shown::ToolTip) {
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setToolTip(text);
        else if (auto* action = qobject_cast<QAction*>(object))
            action->setToolTip(text);
    } else if (bound.on == Shown::Tab) {
        // Only a widget can be a tab page; a row naming a non-widget object changes nothing.
        if (auto* page = qobject_cast<QWidget*>(object))
            setTabText(page, Plain(text));
    } else if (bound.on == Shown::ListColumn) {
        // Column headers take the text as it stands, without `Plain`.
        setColumnText(object, bound.column, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        // `Plain` keeps a literal "&" from being read as a shortcut mark. For example, "Layer &
        // quality settings" shows its ampersand rather than underlining the space after it.
        button->setText(Plain(text));
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        // Labels, including value labels and the status panel, take the language text unchanged.
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(Plain(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        // For an edit row such as WordEdit, the edit's content itself is replaced, not a caption.
        edit->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        // A menu's title in the menu bar, escaped like button captions.
        menu->setTitle(Plain(text));
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        // Menu entries and other actions, escaped like button captions.
        action->setText(Plain(text));
    }
}

// A null window is accepted and does nothing.
void show(QWidget* window, const BoundText& bound, const QString& text) {
    if (!window)
        return;
    // `findChildren` searches the whole subtree by name, so a name used in several places gets the
    // text in each of them. Each "FXList" row reaches the same list, but for its own column (1 to
    // 4).
    for (QObject* object : window->findChildren<QObject*>(QString::fromLatin1(bound.name)))
        if (inWindow(object, window))
            setText(object, bound, text);
}

} // namespace

// Built once, on the first call. Both `ApplyDesignCaptions` and `BoundObjectNames` go through
// this, not through the raw table.
std::span<const BoundText> BoundTexts() {
    // The vector is a function-local static, so the returned span stays valid for the rest of the
    // program.
    static const std::vector<BoundText> all = [] {
        std::vector<BoundText> rows(std::begin(kBoundTexts), std::end(kBoundTexts));
        // One Tab row per mode tab: its caption key, the page's object name and the caption built
        // into the tab.
        for (const ModeTab& tab : ModeTabs())
            rows.push_back({tab.tabCaptionKey, tab.page, Shown::Tab, 0, tab.tabCaption});
        // The sort is stable, so rows with equal keys keep their order: table rows stay in table
        // order. A tab row whose key equals a table row's key comes after that table row, because
        // tab rows were appended last.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const BoundText& a, const BoundText& b) { return a.key < b.key; });
        return rows;
    }();
    return all;
}

// Keeps the first appearance of each name, in key order. For example, "FXList" has rows at keys
// 55, 117, 174 and 175, but it is listed once, at key 55's place.
QStringList BoundObjectNames() {
    QStringList names;
    for (const BoundText& bound : BoundTexts())
        if (const QString name = QString::fromLatin1(bound.name); !names.contains(name))
            names << name;
    return names;
}

// Writes every row, `panelOnly` ones included. The built-in captions are decoded as UTF-8 so that
// text such as the "°" in "Font angle: 0°" shows correctly.
void ApplyDesignCaptions(QWidget* window) {
    for (const auto& table : {BoundTexts(), ToolTipTexts()})
        for (const BoundText& bound : table)
            show(window, bound, QString::fromUtf8(bound.builtIn));
}

// Rows marked `panelOnly` (ShadeSizeLbl, ShadeAngleLbl, KernLbl) keep whatever they show until the
// panel's label rewrite. Rows that share a key all receive the same language text.
void ApplyLanguageTexts(QWidget* window, const Workspace& ws) {
    for (const auto& table : {BoundTexts(), ToolTipTexts()})
        for (const BoundText& bound : table)
            if (!bound.panelOnly)
                show(window, bound, ws.LangText(bound.key));
}

} // namespace quill::ui
