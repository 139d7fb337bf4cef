#include "engines/HTMLPad.h"

#include "raster/Rounding.h"

namespace quill {

namespace {
QString hexDigits(int r, int g, int b) { return QString::asprintf("%02X%02X%02X", r, g, b); }
} // namespace

QString ColorToHex(TColor color) { return hexDigits(RedOf(color), GreenOf(color), BlueOf(color)); }

QString Color32ToHex(Color32 pixel) {
    return hexDigits(RedOf32(pixel), GreenOf32(pixel), BlueOf32(pixel));
}

void PrepareHTMLPad(Workspace& ws, int flag) {
    QStringList& pad = ws.HTMLPadLines;
    if (flag == 1) {
        const int mw = std::max(1, ws.TargetBmp.textWidth(u"M"));
        const long columns = Round(double(ws.TargetBmp.width()) / mw) + 40;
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
    if (character == u"&")
        return QStringLiteral("&amp;");
    if (character == u"<")
        return QStringLiteral("&lt;");
    if (character == u">")
        return QStringLiteral("&gt;");
    return character.toString();
}

} // namespace quill
