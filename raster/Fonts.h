#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

#include "raster/Color.h"

namespace quill {

// The 19 built-in face names; random face changes draw from the first 18 only.
const QStringList& FontList();
constexpr int kRandomFontFaces = 18;

// Registers, once per process, a substitute for every face of FontList that fontconfig does not
// resolve by itself, choosing distinct installed faces so that random face changes are visible.
void InstallFontSubstitutions();

// The installed font families by their bare names (without a "[foundry]" suffix).
QStringList InstalledFamilies();
// The installed family that a face name resolves to (for messages and tests).
QString ResolvedFamily(const QString& face);

// A character font as the engines use it: face, size in points, weight, italic and colour.
struct GlyphFont {
    // A raster's own font until it is given another: the toolkit's small default face.
    QString face = QStringLiteral("Tahoma");
    int size = 8;     // points, at 96 dpi
    int weight = 400; // 400 normal, 700 bold, 800 for the rotated drawing's bold
    bool italic = false;
    TColor color = kBlack;

    bool bold() const { return weight >= 600; }
    void setBold(bool b) { weight = b ? 700 : 400; }
    QFont toQFont(bool antialias) const;
    bool operator==(const GlyphFont&) const = default;
};

} // namespace quill
