/*
 * Reads an FX file into rows of five integers. ReadFXFile decodes and splits the file and parses
 * each non-blank line into an FXRow. It stops at the first bad line, keeping all lines and the
 * rows before it. LoadFXfile then copies those rows into the workspace's table from index 1.
 */
#include "persist/FXFile.h"

#include <QRegularExpression>

#include "persist/StoredFile.h"
#include "raster/Formatting.h"
#include "raster/TextCodec.h"
#include "workspace/Messages.h"

namespace quill {

namespace {

// Positions 1..5 of the split fields and of an FXRow; kFieldNames is indexed the same way for
// messages.
enum Column { kNumber = 1, kFrame = 2, kSize = 3, kAngle = 4, kRand = 5 };

constexpr int kMaxFXFontSize = 1000;

const char* const kFieldNames[] = {"", "number", "frame", "size", "angle", "rand"};

bool parseInteger(const QString& text, int& value) {
    // Only an optional sign and digits pass, so spaces and empty fields are refused; the range
    // check then refuses values beyond 32 bits, such as "3000000000".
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

} // namespace

FXFileContent ReadFXFile(const Workspace& ws, const QString& fileName) {
    FXFileContent content;
    const StoredFileRead file = ReadStoredFile(fileName);
    if (!file.exists || !file.problem.isEmpty()) {
        const QString reason =
            file.exists ? file.problem : QStringLiteral("No such file or directory");
        content.error = ws.LangText(kMsgCannotRead).arg(fileName, reason);
        return content;
    }
    content.lines = SplitLines(DecodeText(file.bytes));

    // The field texts stay from line to line: a short line inherits what it lacks.
    std::vector<QString> fields(7);
    std::vector<FXRow>& points = content.points;
    QString& error = content.error;
    for (qsizetype n = 0; n < content.lines.size() && error.isEmpty(); ++n) {
        const QString& line = content.lines[n];
        if (line.trimmed().isEmpty())
            continue;
        const auto lineError = [&](const QString& problem) {
            return ws.LangText(kMsgFileLine).arg(fileName, QString::number(n + 1), problem);
        };
        const qsizetype fieldCount = line.count(u',') + 1;
        // Counted by commas before splitting: "1,0,12,0" has 4 fields and stops the read when no
        // point has been taken yet.
        if (points.empty() && fieldCount < 5) {
            error = lineError(ws.LangText(kMsgFXTooFewFields).arg(fieldCount));
            break;
        }
        SplitText(fields, line, QStringLiteral(","));
        if (points.empty())
            fields[kFrame] = QStringLiteral("0"); // the first point is at the start
        FXRow row{};
        for (int c = kNumber; c <= kRand; ++c)
            if (!parseInteger(fields[std::size_t(c)], row[std::size_t(c)])) {
                error = lineError(ws.LangText(kMsgFXFieldNotNumber)
                                      .arg(c)
                                      .arg(QLatin1String(kFieldNames[c]), fields[std::size_t(c)]));
                break;
            }
        // Only the size is range-checked (1..1000); the other fields may be any 32-bit integer.
        if (error.isEmpty() && (row[kSize] < 1 || row[kSize] > kMaxFXFontSize))
            error = lineError(ws.LangText(kMsgFXBadFontSize).arg(row[kSize]).arg(kMaxFXFontSize));
        if (error.isEmpty())
            points.push_back(row);
    }
    // A file of blank lines only is an error too, so a read without error yields at least one
    // point.
    if (error.isEmpty() && points.empty())
        error = ws.LangText(kMsgNoFXPoint).arg(fileName);
    return content;
}

QString LoadFXfile(Workspace& ws, const QString& fileName) {
    FXFileContent content = ReadFXFile(ws, fileName);
    VideoData& v = ws.video;
    v.FXFileName = fileName;
    v.FXLines = std::move(content.lines);
    v.FXCount = int(content.points.size());
    // Index 0 and the row after FXCount stay zero, with the points in 1..FXCount; the table is
    // rebuilt even on error, so points before a bad line stay usable.
    v.FXTable.assign(std::size_t(v.FXCount) + 2, FXRow{});
    std::copy(content.points.begin(), content.points.end(), v.FXTable.begin() + 1);
    return content.error;
}

} // namespace quill
