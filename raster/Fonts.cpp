#include "raster/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardPaths>
#include <mutex>
#include <utility>

#include "raster/SaveFile.h"

namespace quill {

const QStringList& FontList() {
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

namespace {
std::function<void()>& fontSystemStarter() {
    static std::function<void()> starter;
    return starter;
}

QString mboxCacheFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/mbox.txt");
}

QString mboxKey(const GlyphFont& font) {
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(font.face)
        .arg(font.size)
        .arg(font.weight)
        .arg(font.italic ? 1 : 0);
}

// The remembered boxes, one "key TAB width TAB height" line each.
QStringList mboxLines() {
    QFile file(mboxCacheFile());
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(64 * 1024)).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

void SetFontSystemStarter(std::function<void()> starter) {
    fontSystemStarter() = std::move(starter);
}

void EnsureFontSystem() {
    if (QCoreApplication::instance())
        return;
    if (std::function<void()> start = std::exchange(fontSystemStarter(), {}))
        start();
}

std::optional<QSize> RememberedMBox(const GlyphFont& font) {
    const QString key = mboxKey(font) + u'\t';
    for (const QString& line : mboxLines()) {
        if (!line.startsWith(key))
            continue;
        const QStringList box = line.mid(key.size()).split(u'\t');
        bool okW = false, okH = false;
        const int w = box.value(0).toInt(&okW), h = box.value(1).toInt(&okH);
        if (box.size() == 2 && okW && okH && w > 0 && h > 0)
            return QSize(w, h);
        return std::nullopt;
    }
    return std::nullopt;
}

void RememberMBox(const GlyphFont& font, QSize box) {
    const QString path = mboxCacheFile();
    if (path.isEmpty() || box.isEmpty())
        return;
    const QString key = mboxKey(font) + u'\t';
    QStringList lines;
    lines << key + QStringLiteral("%1\t%2").arg(box.width()).arg(box.height());
    for (const QString& line : mboxLines())
        if (!line.startsWith(key) && lines.size() < 64)
            lines << line;
    // Only a hint: a cache that cannot be written is left as it is.
    QDir().mkpath(QFileInfo(path).path());
    SaveFileAtomically(path, (lines.join(u'\n') + u'\n').toUtf8());
}

QStringList InstalledFamilies() {
    EnsureFontSystem();
    // A family that two foundries supply (the URW faces come as Type 1 and as OpenType) is
    // listed as "Name [foundry]", but its bare name is what fonts are asked for.
    QStringList installed;
    for (const QString& family : QFontDatabase::families()) {
        const qsizetype foundry = family.indexOf(QLatin1String(" ["));
        installed << (foundry > 0 ? family.left(foundry) : family);
    }
    installed.removeDuplicates();
    return installed;
}

void InstallFontSubstitutions() {
    // Outside the once: starting the font system installs the substitutions itself.
    EnsureFontSystem();
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList installed = InstalledFamilies();
        for (const Substitute& s : substitutes()) {
            QStringList present;
            for (const QString& c : s.candidates)
                if (installed.contains(c, Qt::CaseInsensitive))
                    present << c;
            if (!present.isEmpty())
                QFont::insertSubstitutions(QString::fromLatin1(s.face), present);
        }
    });
}

QString ResolvedFamily(const QString& face) {
    InstallFontSubstitutions();
    QFont f(face);
    return QFontInfo(f).family();
}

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
