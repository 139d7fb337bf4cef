/*
 * Reads and writes text files as byte arrays. DecodeText picks UTF-8 or UTF-16 by a byte-order
 * mark; without one it tries strict UTF-8 and falls back to Windows-1252 through the shared
 * 32-entry table. DetectTextFormat records that same choice, the first line end and whether the
 * text ends with a break. SplitLines cuts the decoded text into lines, and the two-argument
 * EncodeLines turns lines back into bytes in the detected format, using the table in reverse.
 */
#include "raster/TextCodec.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

namespace quill {

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned codes map to
// themselves, as the system converter does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one UTF-16 unit, so the string is allocated at the input's size and
// filled in place. Bytes 0x80..0x9F go through the table; every other byte is its own code point,
// so 0xE9 gives U+00E9.
QString decodeCp1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}
} // namespace

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // The UTF-16 marks are tested only after the UTF-8 one. FF FE means little-endian and FE FF
    // big-endian, and the two mark bytes are dropped before decoding.
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    // Stateless: a multi-byte sequence cut off at the end of the file is an error, not the
    // start of more input; otherwise a Windows-1252 text ending in, say, "é" loses that letter.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // One invalid UTF-8 sequence anywhere sends the whole file through Windows-1252; a file is
    // never decoded partly one way and partly the other.
    return decodeCp1252(bytes);
}

QStringList SplitLines(const QString& text, const std::atomic<bool>* keepRunning) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // For example, "a\r\nb\n" gives "a" and "b", while "a\r\r" gives "a" and an empty line,
    // because only a CR directly followed by LF counts as one break.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines << text.mid(start, i - start);
            // The flag is read only when the line count reaches a multiple of 65536, which keeps
            // the atomic load out of most iterations.
            if (keepRunning && lines.size() % (1 << 16) == 0 && !*keepRunning)
                return lines;
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // A last piece without a final break is kept, text ending in a break adds no empty line, and
    // empty text gives an empty list.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

void AppendEncodedLine(QByteArray& out, const QString& line) {
    out += line.toUtf8();
    out += "\r\n";
}

namespace {
// Uses the same strict decoder as DecodeText, so the detected encoding and the decoding always
// agree on which bytes count as UTF-8.
bool isUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes); // the decoding happens on the conversion
    return !utf8.hasError();
}

// The text in Windows-1252, or nothing when a character has no code there.
std::optional<QByteArray> encodeCp1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // In ASCII and 0xA0..0xFF the Windows-1252 code equals the character. Anything else is
        // looked up in the table, and its index plus 0x80 becomes the byte, so U+20AC gives 0x80.
        // Surrogate halves and other characters missing from the table give nullopt.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = char(c);
            continue;
        }
        const auto* high = std::find(std::begin(kCp1252High), std::end(kCp1252High), c);
        if (high == std::end(kCp1252High))
            return std::nullopt;
        out[i] = char(0x80 + (high - std::begin(kCp1252High)));
    }
    return out;
}
} // namespace

TextFormat DetectTextFormat(const QByteArray& bytes) {
    using E = TextFormat::Encoding;
    TextFormat format;
    QString text;
    // The marks are tested in the same order as in DecodeText, so the recorded encoding is the one
    // the text was decoded with.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        format.encoding = E::Utf8Bom;
    else if (bytes.startsWith("\xFF\xFE"))
        format.encoding = E::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        format.encoding = E::Utf16BE;
    else
        format.encoding = isUtf8(bytes) ? E::Utf8 : E::Cp1252;
    text = DecodeText(bytes);
    // The first CR or LF decides the line end. "x\r\ny" gives CR LF and "x\ry\n" gives CR. Without
    // any break, the default CR LF stays.
    if (const qsizetype i = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))); i >= 0)
        format.lineEnd = text[i] == '\n'                                ? QByteArray("\n")
                         : (i + 1 < text.size() && text[i + 1] == '\n') ? QByteArray("\r\n")
                                                                        : QByteArray("\r");
    // Empty text counts as ending with a line end, so the default is kept.
    format.endsWithLineEnd = text.isEmpty() || text.endsWith('\n') || text.endsWith('\r');
    return format;
}

QByteArray EncodeLines(const QStringList& lines, const TextFormat& format) {
    using E = TextFormat::Encoding;
    // The line end bytes are widened as Latin-1, which keeps CR and LF unchanged.
    QString text = lines.join(QString::fromLatin1(format.lineEnd));
    // An empty list gives empty text even when endsWithLineEnd is set.
    if (format.endsWithLineEnd && !lines.isEmpty())
        text += QString::fromLatin1(format.lineEnd);
    switch (format.encoding) {
    case E::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case E::Utf16LE:
    case E::Utf16BE: {
        QStringEncoder encoder(format.encoding == E::Utf16LE ? QStringEncoder::Utf16LE
                                                             : QStringEncoder::Utf16BE,
                               QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    case E::Cp1252:
        if (auto bytes = encodeCp1252(text))
            return *bytes;
        // The fallback is UTF-8 without a BOM.
        return text.toUtf8();
    case E::Utf8:
        break;
    }
    return text.toUtf8();
}

// Unlike the format-driven overload, every line gets CR LF, including the last one.
QByteArray EncodeLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        AppendEncodedLine(out, line);
    return out;
}

} // namespace quill
