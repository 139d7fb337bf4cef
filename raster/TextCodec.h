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
// One line of that: UTF-8 and CR LF, appended.
void AppendEncodedLine(QByteArray& out, const QString& line);

} // namespace quill
