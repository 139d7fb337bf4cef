#pragma once
// Text that reaches a terminal can hold the user's own words (file names, arguments, project
// names), and control characters in it would act on the terminal: an ESC starts a sequence that
// can rewrite the screen, a line break makes one name look like two. Both programs print such
// text escaped.
#include <QByteArray>
#include <QString>

namespace quill {

// C0, DEL and C1 controls.
inline bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// A control character as "\n", "\r", "\t" or "\xHH".
QByteArray EscapedControl(unsigned code);
// `text` with its control characters escaped; with `keepLineBreaks`, "\n" stays a line break.
QString EscapeControls(const QString& text, bool keepLineBreaks);

} // namespace quill
