#pragma once
// Rebuilding a result as vector text from the placed glyphs: an enhanced metafile, and an SVG
// page with one selectable <text> element per character.
#include <QString>

#include "workspace/Workspace.h"

namespace quill {

// The size of the picture the current mode shows (the viewer's raster, or the crazy or draw
// view's picture).
QSize VectorCanvasSize(const Workspace& ws);

// "Save as metafile": the name without its extension + ".emf" (any filter). A rectangle of
// BackgroundColor, then every placed glyph in the face of the font choice (FontDlg) at its size
// and colour; rotated about its centre in the crazy mode and wherever its angle is not 0, else
// at its top-left corner. `written` receives the path.
[[nodiscard]] QString SaveAsMetaFile(const Workspace& ws, const QString& fileName,
                                     int filterIndex = 1, QString* written = nullptr);

// The metafile at exactly `path`, whatever its extension.
[[nodiscard]] QString WriteMetaFile(const Workspace& ws, const QString& path);

// The same replay as an SVG file at exactly `fileName`.
[[nodiscard]] QString SaveAsSVG(const Workspace& ws, const QString& fileName);
// The SVG page itself; an error names `fileName`.
[[nodiscard]] QString BuildSVG(const Workspace& ws, const QString& fileName, QByteArray& page);

} // namespace quill
