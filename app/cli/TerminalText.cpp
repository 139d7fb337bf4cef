#include "app/cli/TerminalText.h"

namespace quill::cli {

namespace {

bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

QByteArray escaped(unsigned code) {
    switch (code) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return QByteArrayLiteral("\\x") +
               QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
    }
}

} // namespace

QString EscapeControls(const QString& text, bool keepLineBreaks) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (isControl(c.unicode()) && !(keepLineBreaks && c == u'\n'))
            result += QString::fromLatin1(escaped(c.unicode()));
        else
            result += c;
    }
    return result;
}

ControlEscapingDevice::ControlEscapingDevice(QIODevice& target) : target_(target) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ControlEscapingDevice::writeData(const char* data, qint64 size) {
    QByteArray out;
    out.reserve(size);
    for (qint64 i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (pendingC2_) {
            pendingC2_ = false;
            if (byte >= 0x80 && byte <= 0x9F) { // U+0080..U+009F in UTF-8
                out += escaped(byte);
                continue;
            }
            out += char(0xC2);
        }
        if (byte == 0xC2)
            pendingC2_ = true;
        else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F)
            out += escaped(byte);
        else
            out += char(byte);
    }
    if (target_.write(out) != out.size())
        return -1;
    return size;
}

} // namespace quill::cli
