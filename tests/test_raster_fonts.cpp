#include <gtest/gtest.h>

#include <QFontDatabase>
#include <set>

#include "raster/Fonts.h"
#include "raster/Raster.h"

using namespace quill;

TEST(FontList, HoldsNineteenFacesWithVerdanaLast) {
    ASSERT_EQ(FontList().size(), 19);
    EXPECT_EQ(FontList().first(), "Arial");
    EXPECT_EQ(FontList()[6], "Courier New");
    EXPECT_EQ(FontList()[18], "Verdana");
    EXPECT_EQ(kRandomFontFaces, 18);
}

namespace {
// Family names without the " [foundry]" that the font database adds when two foundries supply
// one family (the URW faces come both as Type 1 and as OpenType).
QString BareFamily(const QString& family) {
    const qsizetype foundry = family.indexOf(" [");
    return foundry > 0 ? family.left(foundry) : family;
}
} // namespace

TEST(FontList, EveryFaceResolvesToAnInstalledFamily) {
    InstallFontSubstitutions();
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : FontList()) {
        const QString family = ResolvedFamily(face);
        EXPECT_TRUE(installed.contains(family, Qt::CaseInsensitive))
            << face.toStdString() << " -> " << family.toStdString();
    }
}

TEST(FontList, FacesResolveToTheirStandInsFromTheProgramsFontPackages) {
    // Liberation for the metric-compatible faces, URW base 35 for look-alikes; each checked
    // where the machine has the stand-in.
    const std::pair<const char*, const char*> standIns[] = {
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
        {"Black Chancery", "Z003"},
        {"Bookman Old Style", "URW Bookman"},
        {"Century Gothic", "URW Gothic"},
        {"Microsoft Sans Serif", "Nimbus Sans"},
        {"Palatino Linotype", "P052"},
        {"Sylfaen", "C059"},
        {"Typewriter", "Nimbus Mono PS"},
    };
    const QStringList installed = InstalledFamilies();
    int checked = 0;
    for (const auto& [face, family] : standIns) {
        if (!installed.contains(family))
            continue;
        ++checked;
        EXPECT_EQ(BareFamily(ResolvedFamily(face)), family) << face;
    }
    EXPECT_GT(checked, 0) << "none of the program's font packages is installed";
}

TEST(FontList, MostFacesAreDistinct) {
    const QStringList installed = InstalledFamilies();
    if (!installed.contains("Liberation Sans") || !installed.contains("DejaVu Sans") ||
        !installed.contains("Nimbus Sans"))
        GTEST_SKIP() << "the program's font packages are not all installed";
    std::set<QString> distinct;
    for (const QString& face : FontList())
        distinct.insert(BareFamily(ResolvedFamily(face)).toLower());
    // Those three packages alone give 14 different looks; machines with more fonts get all 19.
    EXPECT_GE(distinct.size(), 14u);
}

TEST(FontList, RandomFacesDrawDifferently) {
    // A face change that silently fell back to one family would make random face changes
    // invisible: the widths of a test word must differ among the random faces.
    std::set<int> widths;
    for (int i = 0; i < kRandomFontFaces; ++i) {
        Raster r(1, 1);
        r.font.face = FontList()[i];
        r.font.size = 40;
        widths.insert(r.textWidth(u"Quillomat mwi"));
    }
    EXPECT_GE(widths.size(), 8u);
}
