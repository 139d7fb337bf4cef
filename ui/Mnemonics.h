#pragma once
// The underlined letters of the menus. The captions come from the language files, which anyone
// may add to, so the letters are chosen by the program when the texts are shown rather than
// written into each file: unique within each menu and within the menu bar, the first letters of
// words first. A caption that already has its letter keeps it; a literal "&" is written "&&".
#include <QList>
#include <QString>

class QAction;
class QMenuBar;

namespace quill::ui {

// A caption as the user reads it: the mark of the letter removed, "&&" shown as "&".
QString PlainCaption(const QString& caption);
// `text` with each "&" doubled, so that it shows as written.
QString LiteralCaption(const QString& text);
// The letter a caption underlines, in lower case; a null QChar when it has none.
QChar MnemonicOf(const QString& caption);

// Gives each visible entry of one menu (or the menu bar) a letter none of the others has.
void AssignMnemonics(const QList<QAction*>& entries);
// The menu bar's titles now, and each menu's entries whenever it opens (so that entries made
// later, such as the recent files, get theirs too). Once per menu bar; when the titles change,
// AssignMnemonics(bar->actions()) gives them their letters again.
void KeepMenuMnemonics(QMenuBar* bar);

} // namespace quill::ui
