/*
 * Writes the HTML text of the character modes. PrepareHTMLPad appends the page head or tail to
 * HTMLPadLines, and the other functions produce RRGGBB digits and escaped, optionally coloured
 * characters for the rows. putHex fills a caller's QChar buffer, so AppendColouredCell builds its
 * tag without a temporary string.
 */
#include "engines/HTMLPad.h"

#include "engines/CellGrid.h"

#include "raster/Rounding.h"

namespace quill {

namespace {
// "RRGGBB" in capitals into text[0..5]; called once per coloured cell, so without a format
// parser.
void putHex(QChar* text, int r, int g, int b) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // For each channel the high nibble comes first, then the low one: 200 gives "C8".
    for (const int v : {r, g, b}) {
        *text++ = kDigits[v >> 4];
        *text++ = kDigits[v & 15];
    }
}

QString hexDigits(int r, int g, int b) {
    QChar text[6];
    putHex(text, r, g, b);
    return QString(text, 6);
}
} // namespace

QString ColorToHex(TColor color) { return hexDigits(RedOf(color), GreenOf(color), BlueOf(color)); }

QString Color32ToHex(Color32 pixel) {
    return hexDigits(RedOf32(pixel), GreenOf32(pixel), BlueOf32(pixel));
}

void PrepareHTMLPad(Workspace& ws, int flag) {
    QStringList& pad = ws.HTMLPadLines;
    if (flag == 1) {
        // The table width is the cell grid width of TargetBmp plus 40, measured as TargetBmp
        // stands when the head is written.
        const int columns = CellGridSize(ws.TargetBmp, MBox(ws.TargetBmp)).width() + 40;
        pad << QStringLiteral("<html>") << QStringLiteral("<head>")
            << QStringLiteral("<title>HTML Result</title>")
            << QStringLiteral(
                   "<meta name=\"generator\" content=\"Quillomat Pro: ASCII-art result\" />")
            << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("c1{color:#000;}")
            << QStringLiteral("</style>") << QStringLiteral("</head>")
            << QStringLiteral("<body style=\"font-family:Fixedsys;font-size:8pt;color:#%1;"
                              "background-color:#%2\">")
                   .arg(ColorToHex(ws.HTMLTextColor), ColorToHex(ws.BackgroundColor))
            << QStringLiteral("<table width=\"%1\">").arg(columns)
            << QStringLiteral("<span class=\"c1\">") << QStringLiteral("<pre>");
    } else if (flag == 2) {
        pad << QStringLiteral("</pre>") << QStringLiteral("</span>") << QStringLiteral("</table>")
            << QStringLiteral("</body>") << QStringLiteral("</html>");
    }
}

QString HtmlEscaped(QStringView character) {
    QString out;
    AppendHtmlEscaped(out, character);
    return out;
}

void AppendHtmlEscaped(QString& to, QStringView character) {
    // Only the exact one-character strings match; anything else is appended unchanged.
    if (character == u"&")
        to += QLatin1String("&amp;");
    else if (character == u"<")
        to += QLatin1String("&lt;");
    else if (character == u">")
        to += QLatin1String("&gt;");
    else
        to += character;
}

void AppendColouredCell(QString& to, TColor colour, QStringView character) {
    to += QLatin1String("<font color=");
    // Six digits and the '>' that closes the tag go in one append. The colour has no '#' and no
    // quotes.
    QChar hex[7];
    putHex(hex, RedOf(colour), GreenOf(colour), BlueOf(colour));
    hex[6] = u'>';
    to.append(hex, 7);
    AppendHtmlEscaped(to, character);
    to += QLatin1String("</font>");
}

} // namespace quill
