#pragma once
// The FX file: one data point a line, "number, frame, size, angle, rand", that the video run
// interpolates over the frames of a movie (engines/FXPoints.h).
#include <QString>
#include <QStringList>
#include <vector>

#include "workspace/VideoData.h"
#include "workspace/Workspace.h"

namespace quill {

struct FXFileContent {
    QStringList lines;         // the file's lines as read
    std::vector<FXRow> points; // the points up to the first bad line, in file order
    QString error;             // "" or what is wrong, naming the file and the line
};

// Lines hold up to six comma-separated fields (more are ignored); a line with fewer than five
// takes the missing ones from the line before; the first line's frame is taken as 0 and the
// first line needs all five fields. Blank lines are skipped.
[[nodiscard]] FXFileContent ReadFXFile(const Workspace& ws, const QString& fileName);

// Reads the FX file into FXLines, FXTable and FXCount and remembers it as FXFileName. On an
// error the points before the bad line stay loaded and the message names the file, the line
// and the field.
[[nodiscard]] QString LoadFXfile(Workspace& ws, const QString& fileName);

} // namespace quill
