/*
 * Formats media positions, flags and version strings as text, splits separated text into numbered
 * slots, and reads memory figures from the Linux proc files. The three memory readers share one
 * parser that finds the first line with a given label and turns its kB number into bytes.
 * UpdateMemoryFigures turns those byte counts into rounded megabytes.
 */
#include "raster/Formatting.h"

#include <QFile>
#include <QStandardPaths>

#include "raster/Rounding.h"

namespace quill {

// The position is in 100-ns units, so dividing by 100000 gives centiseconds; each coarser unit is
// then subtracted out. For example, 36612300000 gives cs 366123, s 3661, m 61 and h 1, then m 1, s
// 1 and cs 23, which prints "01:01:01,23". Hours are not capped, and two() only pads single
// digits.
QString TimeText(std::int64_t t) {
    std::int64_t cs = t / 100000;
    std::int64_t s = cs / 100;
    std::int64_t m = s / 60;
    const std::int64_t h = m / 60;
    m -= 60 * h;
    s -= 3600 * h + 60 * m;
    cs -= 100 * (3600 * h + 60 * m + s);
    auto two = [](std::int64_t v) {
        QString text = QString::number(v);
        return text.size() == 1 ? QStringLiteral("0") + text : text;
    };
    return two(h) + ":" + two(m) + ":" + two(s) + "," + two(cs);
}

QString BoolToDigit(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

bool DigitToBool(const QString& text) { return text == QLatin1String("1"); }

namespace {
bool isBlank(QChar c) { return c.unicode() <= 32; }
QString trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}
} // namespace

void SplitText(std::vector<QString>& parts, const QString& text, const QString& separator) {
    if (separator.isEmpty())
        return;
    // Appending the separator makes the last part end with a separator too, so each part is cut
    // the same way. For example, "a, b" with "," and three slots gives parts[1] "a" and parts[2]
    // "b". Empty text still writes "" to parts[1].
    const QString all = text + separator;
    qsizetype from = 0;
    std::size_t k = 1;
    while (from < all.size()) {
        const qsizetype at = all.indexOf(separator, from);
        if (k < parts.size())
            parts[k] = trimBlanks(QStringView(all).mid(from, at - from));
        from = at + separator.size();
        ++k;
    }
}

QString VersionText(const QString& version) {
    // Only the first three dots are recorded. The third number is skipped, and the build number
    // runs to a fourth dot or to the end, so "4.3.0.40.7" gives "v4.3 build 40".
    std::vector<qsizetype> dots;
    for (qsizetype i = 0; i < version.size() && dots.size() < 3; ++i)
        if (version[i] == '.')
            dots.push_back(i);
    if (dots.size() < 3)
        return {};
    const QString major = version.left(dots[0]);
    const QString minor = version.mid(dots[0] + 1, dots[1] - dots[0] - 1);
    const qsizetype next = version.indexOf('.', dots[2] + 1);
    const QString build = version.mid(dots[2] + 1, next < 0 ? -1 : next - dots[2] - 1);
    return "v" + major + "." + minor + " build " + build;
}

namespace {
// Gives 0 when the file cannot be opened, the label is absent, or the number does not parse.
// simplified() collapses the padding, so "VmRSS:    1234 kB" yields 1234 x 1024 bytes.
std::uint64_t statusField(const char* file, const QByteArray& key) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) {
            const QList<QByteArray> parts = line.mid(key.size()).simplified().split(' ');
            return parts.isEmpty() ? 0 : parts[0].toULongLong() * 1024; // values are in kB
        }
    return 0;
}
} // namespace

std::uint64_t ProcessMemory() { return statusField("/proc/self/status", "VmRSS:"); }
std::uint64_t PeakProcessMemory() { return statusField("/proc/self/status", "VmHWM:"); }
std::uint64_t AvailableMemory() { return statusField("/proc/meminfo", "MemAvailable:"); }

MemoryFigures UpdateMemoryFigures() {
    MemoryFigures m;
    // Rounded to the nearest megabyte with Round, not up as MegabytesUp does.
    m.FreeMemoryMB = int(Round(double(AvailableMemory()) / 1024 / 1024));
    m.UsedMemoryMB = int(Round(double(ProcessMemory()) / 1024 / 1024));
    return m;
}

QString SpecialFolder(int csidl) {
    switch (csidl) {
    case 5:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 35:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case 39:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    default:
        return {};
    }
}

} // namespace quill
