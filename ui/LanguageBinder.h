#pragma once
// Which language text goes on which widget of the main window. One table names, for every text
// the window shows in the user's language, the key, the widget's object name, what kind of place
// it is and the caption built into the window (shown until the first language file is read).
#include <QStringList>
#include <span>

class QWidget;

namespace quill {
class Workspace;
}

namespace quill::ui {

// The kind of place a text is shown on.
enum class Shown {
    Button,      // a push or tool button's caption
    CheckBox,    // a check box's caption
    RadioButton, // a radio button's caption
    Label,       // a label's whole text
    ValueLabel,  // the text in front of a value ("Font size" of "Font size: 16")
    GroupBox,    // a group box's title
    Tab,         // the tab of a page of a tab widget, found by the page's object name
    MenuItem,    // a menu entry: a QAction's text or a QMenu's title
    EditBox,     // the text in a line edit
    ListColumn,  // the header of one column of a list
    StatusPanel, // a status bar panel (a QLabel)
    ToolTip,     // the tooltip of a widget or action (the rows of ToolTipTexts)
};

struct BoundText {
    int key;
    const char* name; // object name of the widget, action, menu or tab page
    Shown on;
    int column;          // ListColumn only
    const char* builtIn; // the caption the window is designed with
    // A value label whose prefix only the panel's label rewrite writes; a language load leaves it
    // to that rewrite rather than showing the bare prefix first.
    bool panelOnly = false;
};

std::span<const BoundText> BoundTexts();
// Every object name the table names, once each, in table order.
QStringList BoundObjectNames();

// Shows the built-in captions and tooltips, as the window looks before any language file is read.
void ApplyDesignCaptions(QWidget* window);
// Shows the current language texts and tooltips of `ws` (value labels get their bare prefix; the
// caller then rewrites the value labels with their values).
void ApplyLanguageTexts(QWidget* window, const Workspace& ws);

} // namespace quill::ui
