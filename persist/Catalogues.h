#pragma once
// The catalogues the user picks from (textures, fonts, languages, projects) and the program's
// own folders under the data folder.
#include <QString>
#include <QStringList>

#include "workspace/Workspace.h"

namespace quill {

// The name without its last extension: the part from the last "." on, when no "/" follows it.
// "a.b.lan" gives "a.b", ".lan" gives "".
QString StripExtension(const QString& name);

// The files (not folders, not hidden) of `dir` that match the wildcard `pattern` (without regard
// to case), with extension and without folder, sorted without regard to case (a folder listing is
// in no order on Linux). A missing folder is an empty one.
QStringList ListFolder(const QString& dir, const QString& pattern);
// The same names without their extension.
QStringList ListFileNames(const QString& dir, const QString& pattern);
// Why `dir` cannot be listed (not a folder, no rights), or "" when it can or does not exist.
QString FolderProblem(const QString& dir);

// The textures of the folder ("t_*.jpg"), without ".jpg" and with their "t_" prefix.
QStringList TextureNames(const QString& texturesDir);

// The installed font families, the list of the text art's macro and micro font boxes.
QStringList FontFamilies();
// A uniform random pick over all `count` faces; -1 when there are none.
int RandomFontIndex(int count);

// Creates the data, projects, textures and pictures folders when they are missing, and copies
// the shipped textures (t_*.jpg of `shippedTextures`) into an empty textures folder. Returns ""
// or one message naming the first folder or file that failed; what could be done is done.
[[nodiscard]] QString PrepareDataFolders(const Workspace& ws, const QString& shippedTextures);

} // namespace quill
