#pragma once
// Project files (.mpr): the stored controls of the panel, section [Project], keys Var1..Var80.
// Var1..Var58 belong to the controls whose table rows carry that project key; Var59..Var80 are
// reserved, written back as they were last read.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "workspace/Workspace.h"

namespace quill {

constexpr int kProjectValueCount = 80;
constexpr int kProjectControlCount = 58;

// The staging values of the last project read or written, slots 1..80 (slot 0 unused). They
// live as long as the front end: the reserved slots carry over from a read to the next write.
struct ProjectValues {
    std::array<int, kProjectValueCount + 1> value{};
};

// A colour as "1" + red, green and blue as three digits each (black 1000000000).
int ColorToCode(TColor color);
// The colour of a code; nothing when the code is not ten digits "1RRRGGGBBB" with parts <= 255.
std::optional<TColor> CodeToColor(const QString& code);

// The file of a project: a bare name goes into the projects folder (trimmed; refused when
// empty, ".", "..", or holding "/", "\" or control characters); a name ending in ".mpr" is a
// path and stays as given. Sets `error` (naming the name) and returns "" when refused.
QString ProjectPath(const Workspace& ws, const QString& nameOrFile, QString* error);
// Why a typed project name cannot be used, or "".
QString ProjectNameProblem(const Workspace& ws, const QString& name);

// Writes the 80 keys in ascending order; a file that exists keeps its other lines. Returns ""
// or a message naming the file.
[[nodiscard]] QString WriteProject(const Workspace& ws, const QString& path, ProjectValues& values);

// Sets the controls from a project in key order through ApplyControl, Updating set meanwhile;
// the working colours follow their swatches. A missing, non-numeric or out-of-range value keeps
// the control's current value, and so does a colour code that is not valid. Returns the problems
// met, each naming the file; a file that cannot be read changes nothing.
QStringList ReadProject(Workspace& ws, const QString& path, ProjectValues& values);

// The projects in the folder: names without ".mpr", sorted without regard to case.
QStringList ListProjects(const QString& projectsDir);

} // namespace quill
