/*
 * Checks project files. It covers the table tying controls to the keys Var1, Var2 and on, the
 * colour code, the exact layout of a saved file, a save followed by a load, the notes made for bad
 * or missing values, where project names may point, and the command line's project options.
 * WriteProject saves a Workspace panel and ReadProject loads it back into one. The reserved keys
 * above the control keys travel in ProjectValues, which a read fills and a later write puts back
 * into the file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persist/IniFile.h"
#include "persist/LanguageFile.h"
#include "persist/ProjectFile.h"
#include "workspace/ApplyControl.h"

using namespace quill;
using quill::test::ReadBytes;
using quill::test::WriteFile;

namespace {

// Key name for a project value; for example, 25 gives "Var25".
QString varName(int n) { return QStringLiteral("Var%1").arg(n); }

} // namespace

TEST(ProjectFile, ControlTableCarriesTheProjectKeys) {
    // The name at index n is the key stored as Var n, so index 0 stays empty and WorkShape, the
    // last entry, has the highest control key.
    const char* const keys[kProjectControlCount + 1] = {"",
                                                        "AmountBar",
                                                        "AngleVariationBar",
                                                        "BlendBtn",
                                                        "BlokBox",
                                                        "BrightnessBar",
                                                        "BWHTMLBox",
                                                        "ChaoticBar",
                                                        "CircBox",
                                                        "CircKernBar",
                                                        "CircRadBar",
                                                        "CircRotBox",
                                                        "ContrastBar",
                                                        "ContrastBar2",
                                                        "CoverBar",
                                                        "CutOffBar",
                                                        "DensityBar",
                                                        "DynamicBar",
                                                        "DynWordBox",
                                                        "EmbossBtn",
                                                        "FilterBox",
                                                        "FontAngleBar",
                                                        "FontChangeBar",
                                                        "FontChangeBar2",
                                                        "FontChangeBar3",
                                                        "FontSizeBar",
                                                        "FontSizeBar2",
                                                        "FontSizeBar3",
                                                        "FontSizeBar4",
                                                        "IntensityBar",
                                                        "LineDistBar",
                                                        "LineDistBar2",
                                                        "LumLimitBar",
                                                        "MacroBox",
                                                        "MacroSizeBar",
                                                        "MicroBox",
                                                        "MicroSizeBar",
                                                        "NormalBtn",
                                                        "RandCharBox",
                                                        "RB1",
                                                        "RB2",
                                                        "RB3",
                                                        "SatLimitBar",
                                                        "SaturationBar",
                                                        "SensitivityBar",
                                                        "SizeBar",
                                                        "SizeBar2",
                                                        "SizeBar3",
                                                        "SizeVariationBar",
                                                        "ThresholdBar",
                                                        "TypeWriterBox",
                                                        "VarianceBar",
                                                        "InvertBox",
                                                        "FontSizeBar5",
                                                        "PenThickBar",
                                                        "CutOffBar2",
                                                        "HTMLShape",
                                                        "BackShape",
                                                        "WorkShape"};
    int stored = 0;
    for (const ControlSpec& spec : ControlTable()) {
        // A control with projectVar 0 is not saved in a project.
        if (spec.projectVar == 0)
            continue;
        ++stored;
        ASSERT_LE(spec.projectVar, kProjectControlCount) << spec.name;
        EXPECT_STREQ(spec.name, keys[spec.projectVar]) << "Var" << spec.projectVar;
    }
    // Together with the bound and name checks above, this count shows the table stores as many
    // controls as there are project control keys.
    EXPECT_EQ(stored, kProjectControlCount);
}

// A code is 1 followed by red, green and blue as three digits each. For example, MakeTColor(0,
// 128, 255) gives 1, 000, 128, 255, that is 1000128255.
TEST(ProjectFile, ColourCodes) {
    const struct {
        TColor colour;
        int code;
    } valid[] = {{kBlack, 1000000000},
                 {kWhite, 1255255255},
                 {MakeTColor(181, 171, 145), 1181171145},
                 {MakeTColor(0, 128, 255), 1000128255}};
    for (const auto& c : valid) {
        EXPECT_EQ(ColorToCode(c.colour), c.code);
        EXPECT_EQ(CodeToColor(QString::number(c.code)), c.colour) << c.code;
    }
    // These are refused: too few digits (42), empty or non-digit text, a channel above 255 in any
    // of the three places, a lead digit other than 1, eleven digits, a sign, and an inner blank.
    for (const char* bad : {"42", "", "abc", "1256000000", "1000256000", "1000000256", "2000000000",
                            "10000000000", "-1000000000", "1 00000000"})
        EXPECT_EQ(CodeToColor(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(ProjectFile, SavingTheBuiltInSettingsWritesEightyKeysInOrder) {
    QTemporaryDir dir;
    Workspace ws;
    LoadLanguage(ws, "English");
    ProjectValues values;
    const QString path = dir.filePath("t.mpr");
    ASSERT_EQ(WriteProject(ws, path, values), "");
    QStringList expected{"[Project]"};
    const IniFile ini(path);
    // The expected text is built from the saved file's own values. This check therefore covers
    // only the order of keys, the single [Project] line and the LF line ends; the values are
    // checked next.
    for (int n = 1; n <= kProjectValueCount; ++n)
        expected << varName(n) + "=" + ini.value("Project", varName(n));
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)), expected.join("\n") + "\n");
    // Var56 to Var58 hold black, white and MakeTColor(181, 171, 145) in code form.
    const std::pair<int, const char*> builtIn[] = {
        {1, "75"},          {3, "0"},           {37, "1"},          {41, "1"},
        {56, "1000000000"}, {57, "1255255255"}, {58, "1181171145"}, {80, "0"}};
    for (const auto& [n, value] : builtIn)
        EXPECT_EQ(ini.value("Project", varName(n)), value) << "Var" << n;
}

TEST(ProjectFile, RoundTripKeepsNegativesTheStyleGroupAndTheReservedKeys) {
    QTemporaryDir dir;
    // A project of an earlier save whose reserved keys hold values of their own.
    QByteArray earlier = "[Project]\n";
    for (int n = 59; n <= kProjectValueCount; ++n)
        earlier += "Var" + QByteArray::number(n) + "=" + QByteArray::number(n * 3) + "\n";
    const QString path = WriteFile(dir, "r.mpr", earlier);

    Workspace saved;
    ProjectValues values;
    // Reading the earlier file first fills values with those reserved keys, so the save below
    // writes them back.
    ReadProject(saved, path, values);
    ApplyControl(saved, &Panel::FontAngleBar, -90);
    ApplyControl(saved, &Panel::BlendBtn, 1);
    ApplyControl(saved, &Panel::RB2, 1);
    ApplyControl(saved, &Panel::HTMLShape, int(MakeTColor(0, 128, 255)));
    // The built-in pen (8) lies below the minimum that the grid font sets (36 / 4); a loaded
    // project is clamped to it, so the round trip starts from a pen within it.
    ApplyControl(saved, &Panel::PenThickBar, 12);
    ASSERT_EQ(WriteProject(saved, path, values), "");

    Workspace loaded;
    // The loaded workspace starts in emboss style, so the checks below show that the saved blend
    // style clears both other buttons of the group instead of adding to them.
    ApplyControl(loaded, &Panel::EmbossBtn, 1);
    ProjectValues again;
    EXPECT_EQ(ReadProject(loaded, path, again), QStringList());
    EXPECT_EQ(loaded.panel.FontAngleBar, -90);
    EXPECT_EQ(StyleOf(loaded.panel), MosaicStyle::Blend);
    EXPECT_EQ(loaded.panel.NormalBtn + loaded.panel.EmbossBtn, 0);
    // The RB buttons also come back as a group, with only RB2 set.
    EXPECT_EQ(std::tuple(loaded.panel.RB1, loaded.panel.RB2, loaded.panel.RB3),
              std::tuple(0, 1, 0));
    // The working colour follows its swatch.
    EXPECT_EQ(loaded.HTMLTextColor, MakeTColor(0, 128, 255));
    EXPECT_TRUE(loaded.Updating) << "a new workspace starts Updating and keeps it";
    for (int n = 59; n <= kProjectValueCount; ++n)
        EXPECT_EQ(again.value[n], n * 3) << "Var" << n;
    // Every stored control, not only the ones changed above, must read back as it was saved.
    for (const ControlSpec& spec : ControlTable()) {
        if (spec.projectVar) {
            EXPECT_EQ(GetControl(loaded.panel, spec), GetControl(saved.panel, spec)) << spec.name;
        }
    }
}

// A value that is not a number or not a colour code keeps the control's own; a number outside
// its control's range goes to the control, which clamps it. Each is noted, naming the file.
TEST(ProjectFile, BadValuesKeepTheCurrentOnesAndNameTheFile) {
    QTemporaryDir dir;
    // Var1 is valid and Var3=7 is a number other than 1. Var5 is not a number and Var25 is out of
    // range. Var56 is a valid colour code, while Var57 (too short) and Var58 (a channel of 300)
    // are not. Every other key is missing.
    const QString path = WriteFile(dir, "bad.mpr",
                                   "[Project]\nVar1=50\nVar3=7\nVar5=abc\nVar25=999\n"
                                   "Var56=1000128255\nVar57=42\nVar58=1300000000\n");
    Workspace ws;
    LoadLanguage(ws, "English");
    ApplyControl(ws, &Panel::BrightnessBar, 10);
    ProjectValues values;
    const QStringList problems = ReadProject(ws, path, values);
    EXPECT_EQ(ws.panel.AmountBar, 50);
    EXPECT_EQ(ws.panel.BlendBtn, 0) << "only exactly 1 is yes";
    EXPECT_EQ(ws.panel.BrightnessBar, 10);
    // 999 lies above the range 8..256, so it goes to the control, which takes its maximum of 256.
    EXPECT_EQ(ws.panel.FontSizeBar, 256);
    EXPECT_EQ(ws.HTMLTextColor, MakeTColor(0, 128, 255));
    // A bad code keeps the colour already there, so BackShape and the background stay white and
    // WorkShape keeps MakeTColor(181, 171, 145).
    EXPECT_EQ(TColor(ws.panel.BackShape), kWhite);
    EXPECT_EQ(ws.BackgroundColor, kWhite);
    EXPECT_EQ(TColor(ws.panel.WorkShape), MakeTColor(181, 171, 145));
    // Each note starts with the file name without its folder. The first is for Var5, the second
    // for Var25, and the last lists the missing keys in numerical order.
    ASSERT_EQ(problems.size(), 5) << problems.join("\n").toStdString();
    for (const QString& p : problems)
        EXPECT_TRUE(p.startsWith("bad.mpr: ")) << p.toStdString();
    EXPECT_TRUE(problems[0].contains("Var5=abc"));
    EXPECT_TRUE(problems[1].contains("Var25=999 is outside 8..256; FontSizeBar takes 256"))
        << problems[1].toStdString();
    EXPECT_TRUE(problems[4].contains("Var2, Var4, Var6")) << "the missing keys";

    // A file that does not exist gives one note, which names its full path.
    const QStringList missing = ReadProject(ws, dir.filePath("none.mpr"), values);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].contains(dir.filePath("none.mpr")));
}

TEST(ProjectFile, NamesStayInTheProjectsFolder) {
    Workspace ws;
    LoadLanguage(ws, "English");
    ws.ProjectsDir = "/data/Projects";
    // A bare name is trimmed and gets the projects folder and .mpr, and "there/t.mpr" passes
    // unchanged. Empty or blank names, "." and "..", and names with a slash, backslash or tab are
    // refused with an empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"t", "/data/Projects/t.mpr"},
        {"  my poster ", "/data/Projects/my poster.mpr"},
        {"there/t.mpr", "there/t.mpr"},
        {"", ""},
        {"   ", ""},
        {".", ""},
        {"..", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"a\tb", ""},
        {"../../etc/x", ""}};
    for (const auto& [name, expected] : cases) {
        QString error;
        EXPECT_EQ(ProjectPath(ws, name, &error), expected) << name;
        // An error text is set exactly when the returned path is empty.
        EXPECT_EQ(error.isEmpty(), QString(expected) != "") << name;
    }
}

TEST(ProjectFile, CommandLineRunWithAProjectEqualsTheRunWithItsSettings) {
    QTemporaryDir dir;
    // The same four settings serve both to save the project and to run without it; BackShape takes
    // its colour in #RRGGBB form.
    const QStringList settings = {"--set", "SizeBar=3",      "--set", "BlendBtn=1",
                                  "--set", "FontSizeBar=12", "--set", "BackShape=#102030"};
    auto save = test::RunCli(QStringList{"project", "save", "cli-same"} + settings);
    ASSERT_EQ(save.code, 0) << save.err.toStdString();
    const QString picture = test::BundledData("astronaut.png");
    const QString a = dir.filePath("a.png"), b = dir.filePath("b.png");
    // A fixed seed makes both runs make the same random choices, so the two pictures can be
    // compared byte for byte.
    const QStringList run = {"mosaic", picture, "--seed", "1", "-q", "-o"};
    ASSERT_EQ(test::RunCli(run + QStringList{a, "--project", "cli-same"}).code, 0);
    ASSERT_EQ(test::RunCli(run + QStringList{b} + settings).code, 0);
    EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    EXPECT_TRUE(test::RunCli({"project", "list"}).out.split('\n').contains("cli-same"));

    const QString bad = WriteFile(dir, "bad.mpr", "[Project]\nVar5=abc\nVar57=42\n");
    const auto withBad = test::RunCli(run + QStringList{b, "--project", bad});
    // Bad values in a project do not stop the run: the exit code is 0 and each note goes to
    // standard error.
    EXPECT_EQ(withBad.code, 0);
    EXPECT_TRUE(withBad.err.contains("bad.mpr: Var5=abc")) << withBad.err.toStdString();
    EXPECT_TRUE(withBad.err.contains("bad.mpr: Var57=42")) << withBad.err.toStdString();
    // A project name that reaches out of the projects folder fails with exit code 2.
    EXPECT_EQ(test::RunCli(run + QStringList{b, "--project", "../x"}).code, 2);
}

// The built-in settings load back without a note (the pen's built-in 9 is within the minimum
// that the grid's font size gives it), and a project saved with --project keeps that project's
// reserved values.
TEST(ProjectFile, BuiltInsLoadBackCleanlyAndASaveCarriesTheReservedValuesOver) {
    QTemporaryDir dir;
    Workspace saved;
    LoadLanguage(saved, "English");
    ProjectValues values;
    const QString builtIn = dir.filePath("built-in.mpr");
    ASSERT_EQ(WriteProject(saved, builtIn, values), "");
    Workspace loaded;
    LoadLanguage(loaded, "English");
    EXPECT_EQ(ReadProject(loaded, builtIn, values), QStringList());
    EXPECT_EQ(loaded.panel.PenThickBar, 9);

    // Only Var59 and Var80 are given; both are reserved keys, and one is negative.
    const QString source = WriteFile(dir, "source.mpr", "[Project]\nVar59=7\nVar80=-3\n");
    const QString copy = dir.filePath("copy.mpr");
    // Saving with --project reads the source first, so its reserved values go into the copy.
    const auto save = test::RunCli({"project", "save", copy, "--project", source});
    ASSERT_EQ(save.code, 0) << save.err.toStdString();
    const IniFile ini(copy);
    EXPECT_EQ(ini.value("Project", "Var59"), "7");
    EXPECT_EQ(ini.value("Project", "Var80"), "-3");
}
