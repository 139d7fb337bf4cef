/*
 * Makes control characters in text visible as escapes, so printed text cannot act on the terminal.
 */
#include "raster/ControlText.h"

namespace quill {

QByteArray EscapedControl(unsigned code) {
    switch (code) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        // Every other control becomes two uppercase hex digits: ESC (0x1B) gives "\x1B", 0x7 gives
        // "\x07".
        return QByteArrayLiteral("\\x") +
               QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
    }
}

QString EscapeControls(const QString& text, bool keepLineBreaks) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (IsControlCharacter(c.unicode()) && !(keepLineBreaks && c == u'\n'))
            result += QString::fromLatin1(EscapedControl(c.unicode()));
        else
            result += c;
    }
    return result;
}

} // namespace quill
