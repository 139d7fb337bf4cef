#pragma once
// Text files as the program reads them: a byte-order mark selects UTF-8 or UTF-16; without one,
// valid UTF-8 is read as UTF-8 and anything else as Windows-1252.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

namespace quill {

QString DecodeText(const QByteArray& bytes);
// Lines split at CR LF, LF or CR; a final line break does not start another line.
// `keepRunning`, when given, is polled every many lines; once it is cleared the lines so far
// are returned.
QStringList SplitLines(const QString& text, const std::atomic<bool>* keepRunning = nullptr);
// UTF-8 without BOM, CR LF after every line.
QByteArray EncodeLines(const QStringList& lines);

// How a text file is written, so that a file written back keeps its own encoding and line ends.
struct TextFormat {
    enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp1252 };
    Encoding encoding = Encoding::Utf8;
    QByteArray lineEnd = "\r\n";
    bool endsWithLineEnd = true; // a line end after the last line too
};
// The format of a file's bytes: the encoding as DecodeText reads it, the first line end found
// (CR LF, LF or CR; CR LF when there is none), and whether the text ends with one.
TextFormat DetectTextFormat(const QByteArray& bytes);
// The lines in that format. A Windows-1252 file that a character of the lines cannot be
// written in is written in UTF-8 instead, so that no character is lost.
QByteArray EncodeLines(const QStringList& lines, const TextFormat& format);
// One line of that: UTF-8 and CR LF, appended.
void AppendEncodedLine(QByteArray& out, const QString& line);

} // namespace quill
