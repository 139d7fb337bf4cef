/*
 * Checks the control table that drives Panel: each row's default, range, name and project key,
 * that the rows cover every numeric member of Panel exactly once, how SetControl clamps values and
 * keeps radio and style groups at one checked member, and how each kind of value is formatted for
 * labels. Controls are reached by name through FindControl and changed through SetControl, so the
 * range and group rules run on each change the tests make.
 */
#include <gtest/gtest.h>

#include <set>

#include "workspace/Panel.h"

using namespace quill;

namespace {
// Looks a control up by name and sets it through SetControl; an unknown name fails the test, but
// ASSERT_NE in a helper returns only from the helper, so the test goes on with the value unset.
void set(Panel& p, const char* name, int value) {
    const ControlSpec* spec = FindControl(QString::fromLatin1(name));
    ASSERT_NE(spec, nullptr) << name;
    SetControl(p, *spec, value);
}
} // namespace

TEST(PanelTable, DefaultsComeFromTheTableAndLieInRange) {
    const Panel panel;
    std::set<QString> names;
    std::set<int> projectVars;
    // For each row, a fresh Panel must hold the row's def, the def must lie inside min..max, and
    // FindControl must return that very row for its own name.
    for (const ControlSpec& spec : ControlTable()) {
        EXPECT_EQ(GetControl(panel, spec), spec.def) << spec.name;
        EXPECT_LE(spec.min, spec.def) << spec.name;
        EXPECT_LE(spec.def, spec.max) << spec.name;
        // One row per control: a repeated name or project key would make two controls share
        // one value.
        EXPECT_TRUE(names.insert(QString::fromLatin1(spec.name).toLower()).second) << spec.name;
        // A project key of 0 means the row has none; any other key must be distinct and within
        // 1..58.
        if (spec.projectVar != 0) {
            EXPECT_TRUE(projectVars.insert(spec.projectVar).second) << spec.name;
            EXPECT_GE(spec.projectVar, 1) << spec.name;
            EXPECT_LE(spec.projectVar, 58) << spec.name;
        }
        EXPECT_EQ(FindControl(QString::fromLatin1(spec.name)), &spec);
    }
    // Every numeric member of Panel has a row, or the constructor would leave it uninitialised:
    // the rows' members tile the ints that precede the first text control.
    const auto* base = reinterpret_cast<const char*>(&panel);
    // Each row's member offset from the start of Panel goes into a set, so a repeated offset means
    // two rows write the same int.
    std::set<std::ptrdiff_t> offsets;
    for (const ControlSpec& spec : ControlTable())
        EXPECT_TRUE(
            offsets.insert(reinterpret_cast<const char*>(&(panel.*spec.member)) - base).second)
            << spec.name << " shares its member with another row";
    // The distinct int offsets must run from 0 to intBytes - sizeof(int), so they fill that block
    // with no gap, and the block must end at QuickEdit or inside the padding before it: with
    // 4-byte ints, 8-byte QString alignment and QuickEdit at offset 400, intBytes must lie in
    // 393..400, which allows 100 ints, or 99 ints (396) plus 4 bytes of padding.
    const std::ptrdiff_t textStart = reinterpret_cast<const char*>(&panel.QuickEdit) - base;
    const std::ptrdiff_t intBytes = std::ptrdiff_t(offsets.size() * sizeof(int));
    EXPECT_EQ(*offsets.begin(), 0);
    EXPECT_EQ(*offsets.rbegin(), intBytes - std::ptrdiff_t(sizeof(int)));
    EXPECT_GE(intBytes, textStart - std::ptrdiff_t(alignof(QString)) + 1);
    EXPECT_LE(intBytes, textStart);
    // ControlNames holds one name per table row.
    EXPECT_EQ(ControlNames().size(), qsizetype(ControlTable().size()));
}

// Pins the ranges and defaults of the colour-correction sliders, the font change slider and
// DynWordBox, and checks that a new Panel starts in the Normal style.
TEST(PanelTable, ColourCorrectionRangesAndStartStyle) {
    struct Range {
        const char* name;
        int min, max, def;
    };
    for (const Range& r : {Range{"BrightnessBar", -64, 128, 0}, Range{"ContrastBar", -80, 100, 0},
                           Range{"SaturationBar", -100, 100, 0}, Range{"FontChangeBar", 0, 10, 0},
                           Range{"DynWordBox", 0, 1, 0}}) {
        const ControlSpec* spec = FindControl(QString::fromLatin1(r.name));
        ASSERT_NE(spec, nullptr) << r.name;
        EXPECT_EQ(spec->min, r.min) << r.name;
        EXPECT_EQ(spec->max, r.max) << r.name;
        EXPECT_EQ(spec->def, r.def) << r.name;
    }
    EXPECT_EQ(StyleOf(Panel()), MosaicStyle::Normal);
}

TEST(SetControl, ClampsToTheRangeAndFindsNamesWithoutRegardToCase) {
    Panel p;
    // Each case is a name, the value passed to SetControl and the value it must store: values past
    // either end are pulled to min or max (FontSizeBar into 8..256, BackShape down to 0xFFFFFF),
    // and the lower-case name reaches the same row.
    const std::tuple<const char*, int, int> cases[] = {
        {"FontSizeBar", 1000, 256},
        {"FontSizeBar", -5, 8},
        {"FontSizeBar", 40, 40},
        {"fontsizebar", 300, 256},
        {"BrightnessBar", -65, -64},
        {"CircKernBar", -51, -50},
        {"HQBox", 7, 1},
        {"HQBox", -1, 0},
        {"MacroBox", -9, -1},
        {"BackShape", 0x1FFFFFF, 0xFFFFFF},
    };
    for (const auto& [name, value, stored] : cases) {
        set(p, name, value);
        EXPECT_EQ(GetControl(p, *FindControl(QString::fromLatin1(name))), stored)
            << name << " = " << value;
    }
    // Unknown or empty names give nullptr rather than some row.
    EXPECT_EQ(FindControl(u"NoSuchBar"), nullptr);
    EXPECT_EQ(FindControl(u""), nullptr);
    // ControlOf maps a member pointer back to the row that FindControl returns for its name.
    EXPECT_EQ(&ControlOf(&Panel::FontSizeBar), FindControl(u"FontSizeBar"));
}

TEST(SetControl, RadioAndStyleGroupsKeepOneChecked) {
    Panel p;
    set(p, "RB1", 1);
    // Checking RB1 clears RB2 and RB3.
    EXPECT_EQ(std::tuple(p.RB1, p.RB2, p.RB3), std::tuple(1, 0, 0));
    set(p, "RB2", 5); // clamped to 1, then the group rule
    EXPECT_EQ(std::tuple(p.RB1, p.RB2, p.RB3), std::tuple(0, 1, 0));
    // Other groups are left alone.
    EXPECT_EQ(std::tuple(p.UseXChrRadio, p.VidRadio1, p.NormalBtn), std::tuple(1, 1, 1));

    set(p, "EmbossBtn", 1);
    // NormalBtn, EmbossBtn and BlendBtn form the group that StyleOf reads and SetStyle writes.
    EXPECT_EQ(std::tuple(p.NormalBtn, p.EmbossBtn, p.BlendBtn), std::tuple(0, 1, 0));
    EXPECT_EQ(StyleOf(p), MosaicStyle::Emboss);
    // No member of a group is released by itself: the group keeps one checked.
    set(p, "EmbossBtn", 0);
    EXPECT_EQ(std::tuple(p.NormalBtn, p.EmbossBtn, p.BlendBtn), std::tuple(0, 1, 0));
    set(p, "BlendBtn", 1);
    EXPECT_EQ(StyleOf(p), MosaicStyle::Blend);
    // SetStyle checks the button for the given style and clears the other two.
    SetStyle(p, MosaicStyle::Normal);
    EXPECT_EQ(std::tuple(p.NormalBtn, p.EmbossBtn, p.BlendBtn), std::tuple(1, 0, 0));

    set(p, "VidRadio2", 1);
    EXPECT_EQ(std::tuple(p.VidRadio1, p.VidRadio2), std::tuple(0, 1));
    set(p, "OwnChrRadio", 1);
    EXPECT_EQ(std::tuple(p.OwnChrRadio, p.UseXChrRadio), std::tuple(1, 0));
    set(p, "OwnChrRadio", 0);
    set(p, "UseXChrRadio", 0);
    // Clearing either member of a two-member group is ignored, so OwnChrRadio stays checked after
    // both are set to 0.
    EXPECT_EQ(std::tuple(p.OwnChrRadio, p.UseXChrRadio), std::tuple(1, 0));
}

TEST(ControlLabel, FormatsEachKindOfValue) {
    struct Case {
        const char* name;
        int position;
        const char* value; // FormatControlValue
        const char* label; // ControlLabel with the language text "T"
    };
    // Each case sets a position and checks both the bare value and the label built from "T". The
    // cases fit these rules: SizeBar shows position / 2 with one decimal (3 gives 1.5),
    // ShadeAngleBar shows position - 180 degrees (0 gives -180°), TextureSizeBar shows position /
    // 10 with an x, CoverBar shows twice the position, and TextureTransBar maps 0..255 to percent
    // (166 * 100 / 255 is 65.1, shown 65). ZoomBar's label has no colon or space, and DynWordBox
    // shows only the text.
    const Case cases[] = {
        {"TextureTransBar", 166, "65", "T: 65%"},
        {"TextureTransBar", 255, "100", "T: 100%"},
        {"ShadeAngleBar", 180, "0°", "T: 0°"},
        {"ShadeAngleBar", 0, "-180°", "T: -180°"},
        {"FontAngleBar", -45, "-45°", "T: -45°"},
        {"SizeBar", 2, "1.0", "T: 1.0"},
        {"SizeBar", 3, "1.5", "T: 1.5"},
        {"SizeBar", 32, "16.0", "T: 16.0"},
        {"BrightnessBar", 64, "67", "T: 67%"},
        {"BrightnessBar", -64, "-100", "T: -100%"},
        {"BrightnessBar", 128, "100", "T: 100%"},
        {"ContrastBar", -80, "-100", "T: -100%"},
        {"ContrastBar", 100, "100", "T: 100%"},
        {"CoverBar", 25, "50", "T: 50%"},
        {"TextureSizeBar", 10, "1.0x", "T: 1.0x"},
        {"ThresholdBar", 100, "37", "T: 37%"},
        {"DensityBar", 100, "100", "T: 100%"},
        {"DensityBar", 10, " 0", "T:  0%"},
        {"FontSizeBar", 16, "16", "T: 16"},
        {"ZoomBar", 20, "20", "T20%"},
        {"DynWordBox", 1, "1", "T"},
    };
    for (const Case& c : cases) {
        Panel p;
        const ControlSpec& spec = *FindControl(QString::fromLatin1(c.name));
        SetControl(p, spec, c.position);
        // DensityBar at 10 gives " 0" with a leading space, so its label carries two spaces after
        // the colon.
        EXPECT_EQ(FormatControlValue(p, spec), QString::fromUtf8(c.value))
            << c.name << " " << c.position;
        EXPECT_EQ(ControlLabel(p, spec, "T"), QString::fromUtf8(c.label))
            << c.name << " " << c.position;
    }
}
