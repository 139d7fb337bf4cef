#include "engines/FXPoints.h"

#include <QFile>
#include <QRegularExpression>

#include "raster/Formatting.h"
#include "raster/Rounding.h"
#include "raster/TextCodec.h"

namespace quill {

namespace {

enum Column { kNumber = 1, kFrame = 2, kSize = 3, kAngle = 4, kRand = 5 };

constexpr int kMaxFXFontSize = 1000;

const char* const kFieldNames[] = {"", "number", "frame", "size", "angle", "rand"};

bool parseInteger(const QString& text, int& value) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int(v);
    return true;
}

// The 32-bit product of the interpolation, wrapping as 32-bit arithmetic does.
std::int32_t product32(std::int64_t a, std::int64_t b) { return std::int32_t(a * b); }

} // namespace

QString LoadFXfile(Workspace& ws, const QString& fileName) {
    VideoData& v = ws.video;
    v.FXFileName = fileName;
    v.FXLines.clear();
    v.FXTable.assign(2, FXRow{});
    v.FXCount = 0;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: cannot be read (%2)").arg(fileName, file.errorString());
    v.FXLines = SplitLines(DecodeText(file.readAll()));

    // The field texts stay from line to line: a short line inherits what it lacks.
    std::vector<QString> fields(7);
    std::vector<FXRow> points;
    QString error;
    for (qsizetype n = 0; n < v.FXLines.size() && error.isEmpty(); ++n) {
        const QString& line = v.FXLines[n];
        if (line.trimmed().isEmpty())
            continue;
        const auto lineError = [&](const QString& problem) {
            return QStringLiteral("%1: line %2: %3").arg(fileName).arg(n + 1).arg(problem);
        };
        const qsizetype fieldCount = line.count(u',') + 1;
        if (points.empty() && fieldCount < 5) {
            error = lineError(QStringLiteral("the first point needs five fields (number, frame, "
                                             "size, angle, rand), not %1")
                                  .arg(fieldCount));
            break;
        }
        SplitText(fields, line, QStringLiteral(","));
        if (points.empty())
            fields[kFrame] = QStringLiteral("0"); // the first point is at the start
        FXRow row{};
        for (int c = kNumber; c <= kRand; ++c)
            if (!parseInteger(fields[std::size_t(c)], row[std::size_t(c)])) {
                error = lineError(QStringLiteral("field %1 (%2) is '%3', not a whole number")
                                      .arg(c)
                                      .arg(QLatin1String(kFieldNames[c]), fields[std::size_t(c)]));
                break;
            }
        if (error.isEmpty() && (row[kSize] < 1 || row[kSize] > kMaxFXFontSize))
            error = lineError(QStringLiteral("field 3 (size) is %1; a font size is 1 to %2 points")
                                  .arg(row[kSize])
                                  .arg(kMaxFXFontSize));
        if (error.isEmpty())
            points.push_back(row);
    }
    v.FXCount = int(points.size());
    v.FXTable.assign(std::size_t(v.FXCount) + 2, FXRow{});
    std::copy(points.begin(), points.end(), v.FXTable.begin() + 1);
    if (error.isEmpty() && v.FXCount == 0)
        error = QStringLiteral("%1: holds no FX point").arg(fileName);
    return error;
}

void ApplyFXPoint(Workspace& ws) {
    const VideoData& v = ws.video;
    const int n = v.FXCount;
    if (n <= 0)
        return;
    const int frame = v.VideoBar;
    const FXRow& last = v.FXTable[std::size_t(n)];
    std::size_t i = 2;
    while (i <= std::size_t(n) && v.FXTable[i][kFrame] <= frame)
        ++i;
    if (last[kFrame] <= frame || i > std::size_t(n)) {
        ws.FontSize = last[kSize];
        ws.GlyphAngle = last[kAngle] * 10;
        ws.Chaoticness = int(Round(last[kRand] / 4.0));
    } else {
        const FXRow& a = v.FXTable[i - 1];
        const FXRow& b = v.FXTable[i];
        const std::int64_t t = std::int64_t(frame) - a[kFrame];
        const double d = double(b[kFrame] - a[kFrame]);
        ws.FontSize = a[kSize] + int(Round(product32(t, b[kSize] - a[kSize]) / d));
        ws.GlyphAngle = int(Round((a[kAngle] + product32(t, b[kAngle] - a[kAngle]) / d) * 10));
        ws.Chaoticness = int(Round((a[kRand] + product32(t, b[kRand] - a[kRand]) / d) / 4));
    }
    ws.WorkFont.size = ws.FontSize;
}

} // namespace quill
