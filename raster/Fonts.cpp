/*
 * Maps the program's fixed face names onto installed families through Qt's substitution table,
 * which is filled once per process from the installed families. ResolvedFamily installs the
 * substitutions itself before asking Qt which family a face name actually gets, so the table is in
 * place whichever is called first. GlyphFont::toQFont turns a glyph description into a QFont with
 * its size and weight clamped and kerning and hinting turned off.
 */
#include "raster/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <mutex>

namespace quill {

const QStringList& FontList() {
    // The face names offered, in alphabetical order; each also has an entry in the substitution
    // table.
    static const QStringList list = {"Arial",
                                     "Black Chancery",
                                     "Book Antiqua",
                                     "Bookman Old Style",
                                     "Century Gothic",
                                     "Comic Sans MS",
                                     "Courier New",
                                     "Garamond",
                                     "Georgia",
                                     "Lucinda Console",
                                     "Microsoft Sans Serif",
                                     "Palatino Linotype",
                                     "Sylfaen",
                                     "Tahoma",
                                     "Thickhead",
                                     "Times New Roman",
                                     "Trebuchet MS",
                                     "Typewriter",
                                     "Verdana"};
    return list;
}

namespace {
// Each face name with the installed faces that stand in for it, best first. The metric-compatible
// faces come first where they exist; the rest are picked to look alike and to stay distinct.
struct Substitute {
    const char* face;
    QStringList candidates;
};
// Built once on first call; the extra "Courier" entry is not among the offered names but is
// substituted like them.
const std::vector<Substitute>& substitutes() {
    static const std::vector<Substitute> table = {
        {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}},
        {"Black Chancery", {"Z003", "URW Chancery L", "DejaVu Serif"}},
        {"Book Antiqua", {"FreeSerif", "Nimbus Roman", "DejaVu Serif"}},
        {"Bookman Old Style", {"URW Bookman", "URW Bookman L", "DejaVu Serif"}},
        {"Century Gothic", {"URW Gothic", "URW Gothic L", "DejaVu Sans"}},
        {"Comic Sans MS", {"Comic Neue", "DejaVu Sans"}},
        {"Courier New", {"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono"}},
        {"Garamond", {"EB Garamond", "EB Garamond 12", "DejaVu Serif"}},
        {"Georgia", {"DejaVu Serif", "Liberation Serif"}},
        {"Lucinda Console", {"DejaVu Sans Mono", "Liberation Mono"}},
        {"Microsoft Sans Serif", {"Nimbus Sans", "DejaVu Sans"}},
        {"Palatino Linotype", {"P052", "URW Palladio L", "DejaVu Serif"}},
        {"Sylfaen", {"C059", "Century Schoolbook L", "DejaVu Serif"}},
        {"Tahoma", {"Open Sans", "DejaVu Sans"}},
        {"Thickhead", {"Cantarell", "DejaVu Sans"}},
        {"Times New Roman", {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"}},
        {"Trebuchet MS", {"FreeSans", "DejaVu Sans"}},
        {"Typewriter", {"Nimbus Mono PS", "FreeMono", "DejaVu Sans Mono"}},
        {"Verdana", {"DejaVu Sans", "Liberation Sans"}},
        // The sans face of the ASCII engines' typewriter option and the draw grid.
        {"Courier", {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"}},
    };
    return table;
}
} // namespace

QStringList InstalledFamilies() {
    // A family that two foundries supply (the URW faces come as Type 1 and as OpenType) is
    // listed as "Name [foundry]", but its bare name is what fonts are asked for.
    QStringList installed;
    for (const QString& family : QFontDatabase::families()) {
        // A match at position 0 is ignored, so only a name with text before " [" is cut; "Name
        // [foo]" becomes "Name".
        const qsizetype foundry = family.indexOf(QLatin1String(" ["));
        installed << (foundry > 0 ? family.left(foundry) : family);
    }
    // Two foundries of one family give the same bare name twice.
    installed.removeDuplicates();
    return installed;
}

void InstallFontSubstitutions() {
    static std::once_flag once;
    // Runs the table setup once even with several threads; later calls return at once. Candidates
    // are registered in table order, so the best installed one comes first.
    std::call_once(once, [] {
        const QStringList installed = InstalledFamilies();
        for (const Substitute& s : substitutes()) {
            QStringList present;
            // Matched without case, but registered in the table's spelling.
            for (const QString& c : s.candidates)
                if (installed.contains(c, Qt::CaseInsensitive))
                    present << c;
            // With no candidate installed, the face is left to Qt's own fallback.
            if (!present.isEmpty())
                QFont::insertSubstitutions(QString::fromLatin1(s.face), present);
        }
    });
}

QString ResolvedFamily(const QString& face) {
    InstallFontSubstitutions();
    // QFontInfo reports the family actually matched after substitution, not the name asked for.
    QFont f(face);
    return QFontInfo(f).family();
}

// Size is at least 1 point and weight is clamped to 1..1000; with kerning off, each glyph's
// advance no longer depends on its neighbour, and with hinting off, outlines are not fitted to the
// pixel grid.
QFont GlyphFont::toQFont(bool antialias) const {
    QFont f(face);
    f.setPointSize(std::max(1, size));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    return f;
}

} // namespace quill
