#pragma once
// Small text and system-information helpers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quill {

// "hh:mm:ss,cc" of a media position in 100-ns units.
QString TimeText(std::int64_t position);
QString BoolToDigit(bool value);
bool DigitToBool(const QString& text);
// Splits `text` at `separator` into parts[1..]; each part is trimmed of blanks and control
// characters. Parts beyond the last slot are ignored; slot 0 is never written.
void SplitText(std::vector<QString>& parts, const QString& text, const QString& separator);
// "v4.3 build 40" from "4.3.0.40": every number is kept whole, however many digits; "" when it has
// fewer than three full stops.
QString VersionText(const QString& version);

// Resident set size of this process in bytes (0 when unknown).
std::uint64_t ProcessMemory();
// Peak resident set size of this process in bytes (0 when unknown).
std::uint64_t PeakProcessMemory();
// The memory the system can still give without swapping (MemAvailable), in bytes; 0 when
// unknown.
std::uint64_t AvailableMemory();
// What the program takes before any picture (its code, the toolkit, the fonts): added to the
// bytes a picture needs when deciding whether it fits in AvailableMemory().
constexpr std::uint64_t kProgramBaseMemory = 64ull << 20;
// Bytes as whole megabytes, rounded up (the figure a refusal names).
constexpr std::uint64_t MegabytesUp(std::uint64_t bytes) { return (bytes + (1 << 20) - 1) >> 20; }
struct MemoryFigures {
    int UsedMemoryMB = 0;
    int FreeMemoryMB = 0;
};
MemoryFigures UpdateMemoryFigures();

// Shell folder by its historical number: 5 documents, 35 common application data, 39 pictures;
// empty for other numbers.
QString SpecialFolder(int csidl);

} // namespace quill
