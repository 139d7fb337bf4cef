#pragma once
// The HTML page that the character modes write into HTMLPadLines: head and tail, the colour
// digits of the colour tags, and the escaping of grid characters.
#include <QString>

#include "raster/Color.h"
#include "workspace/Workspace.h"

namespace quill {

// Six upper-case hexadecimal digits RRGGBB of a TColor (red in the low byte).
QString ColorToHex(TColor color);
// The same for a 32-bit ARGB pixel; alpha is ignored.
QString Color32ToHex(Color32 pixel);

// Flag 1 appends the page head to HTMLPadLines, flag 2 the tail; other flags append nothing.
// The head's table width is taken from TargetBmp and its font as they are at the call.
void PrepareHTMLPad(Workspace& ws, int flag);

// A grid character as HTML text: "&", "<" and ">" become entities, since a bare "<" starts a
// tag in every browser and swallows the rest of the row.
QString HtmlEscaped(QStringView character);
// The same appended to a row, and a character in its colour: <font color=RRGGBB>c</font>.
void AppendHtmlEscaped(QString& to, QStringView character);
void AppendColouredCell(QString& to, TColor colour, QStringView character);

} // namespace quill
