/*
 * Escapes control bytes in UTF-8 text on its way to another device. A C1 control is two bytes,
 * 0xC2 followed by 0x80..0x9F, so a 0xC2 is held back, across writes too, until the next byte
 * decides what it is.
 */
#include "app/cli/TerminalText.h"

namespace quill::cli {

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
                out += EscapedControl(byte);
                continue;
            }
            // The held 0xC2 began an ordinary character, so it is passed on before this byte.
            out += char(0xC2);
        }
        if (byte == 0xC2)
            pendingC2_ = true;
        else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F)
            out += EscapedControl(byte);
        else
            out += char(byte);
    }
    if (target_.write(out) != out.size())
        return -1;
    return size;
}

} // namespace quill::cli
