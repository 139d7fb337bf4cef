#pragma once
// The program's own files (the sample picture and text, the textures, the language files) are
// found relative to the folder of the running executable, never through a path compiled in. An
// installed program has them under its prefix (bin/ and share/quillomat/); the build tree
// repeats that layout (build/bin/ and build/share/quillomat/), so both are found the same way.
#include <QString>

namespace quill {

// The folder of the bundled data beside `exeDir` (the executable's folder), whether it exists
// or not.
QString BundledDataPath(const QString& exeDir);
// The same folder when it holds the sample text, else "".
QString BundledDataDir(const QString& exeDir);
// The language files: `exeDir`/Languages when that folder exists (the build tree), else
// Languages in the bundled data folder (an installed program).
QString BundledLanguagesDir(const QString& exeDir);

} // namespace quill
