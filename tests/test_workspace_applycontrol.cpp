#include <gtest/gtest.h>

#include "workspace/ApplyControl.h"

using namespace quill;

namespace {

QStringList names(const ChangedControls& changed) {
    QStringList list;
    for (const ControlSpec* spec : changed)
        list << QString::fromLatin1(spec->name);
    return list;
}

} // namespace

TEST(ApplyControl, TheRowPitchAndTheMinimumsFollowTheFontSizes) {
    struct Case {
        int match, fontSize, lineDistance;
    };
    // Luminance and Dynamic: 1.6 times the size; Fixed 1.2; never beyond the slider's 128.
    for (const Case& c :
         {Case{0, 20, 32}, Case{1, 20, 32}, Case{2, 20, 24}, Case{2, 256, 128}, Case{0, 9, 14}}) {
        Workspace ws;
        ApplyControl(ws, &Panel::MatchBox, c.match);
        const ChangedControls changed = ApplyControl(ws, &Panel::FontSizeBar, c.fontSize);
        EXPECT_EQ(ws.panel.LineDistBar, c.lineDistance) << c.match << " " << c.fontSize;
        EXPECT_EQ(names(changed), QStringList({"FontSizeBar", "LineDistBar"}));
    }

    Workspace ws;
    ApplyControl(ws, &Panel::FontSizeBar, 9);
    EXPECT_EQ(ControlMinimum(ws.panel, ControlOf(&Panel::LineDistBar)), 4);
    ApplyControl(ws, &Panel::LineDistBar, 1);
    EXPECT_EQ(ws.panel.LineDistBar, 4);

    // The match box refreshes the row pitch as a font-size change does.
    ApplyControl(ws, &Panel::FontSizeBar, 20);
    EXPECT_EQ(names(ApplyControl(ws, &Panel::MatchBox, 2)),
              QStringList({"MatchBox", "LineDistBar"}));
    EXPECT_EQ(ws.panel.LineDistBar, 24);

    // Raising a font size raises the pitch or pen that has fallen below its minimum, and a
    // minimum above the slider's maximum stops there.
    ApplyControl(ws, &Panel::LineDistBar2, 16);
    EXPECT_EQ(names(ApplyControl(ws, &Panel::FontSizeBar3, 100)),
              QStringList({"FontSizeBar3", "LineDistBar2"}));
    EXPECT_EQ(ws.panel.LineDistBar2, 50);
    EXPECT_EQ(names(ApplyControl(ws, &Panel::FontSizeBar5, 256)),
              QStringList({"FontSizeBar5", "PenThickBar"}));
    EXPECT_EQ(ws.panel.PenThickBar, 48);

    // An unchanged value reports nothing.
    EXPECT_TRUE(ApplyControl(ws, &Panel::FontSizeBar5, 256).empty());
}

TEST(ApplyControl, RadioGroupsReportTheirMembersAndNeverEndEmpty) {
    Workspace ws;
    ASSERT_EQ(ws.panel.RB3, 1);
    EXPECT_EQ(names(ApplyControl(ws, &Panel::RB1, 1)), QStringList({"RB1", "RB3"}));
    EXPECT_TRUE(ApplyControl(ws, &Panel::RB1, 0).empty()) << "the checked member stays checked";
    EXPECT_EQ(std::tuple(ws.panel.RB1, ws.panel.RB2, ws.panel.RB3), std::tuple(1, 0, 0));
    EXPECT_EQ(names(ApplyControl(ws, &Panel::BlendBtn, 1)), QStringList({"BlendBtn", "NormalBtn"}));
    EXPECT_EQ(names(ApplyControl(ws, &Panel::VidRadio2, 7)),
              QStringList({"VidRadio2", "VidRadio1"}));
}

TEST(ApplyControl, TheWorkingColoursFollowTheirSwatches) {
    Workspace ws;
    // The shade colour starts black whatever its swatch shows, until the user picks one.
    EXPECT_EQ(ws.ShadeColor, kBlack);
    EXPECT_NE(ws.panel.ShadShape, int(kBlack));
    ApplyControl(ws, &Panel::BackShape, int(MakeTColor(1, 2, 3)));
    ApplyControl(ws, &Panel::HTMLShape, int(MakeTColor(4, 5, 6)));
    ApplyControl(ws, &Panel::WorkShape, int(MakeTColor(7, 8, 9)));
    EXPECT_EQ(ws.BackgroundColor, MakeTColor(1, 2, 3));
    EXPECT_EQ(ws.HTMLTextColor, MakeTColor(4, 5, 6));
    EXPECT_EQ(ws.WorkspaceColor, MakeTColor(7, 8, 9));
    EXPECT_EQ(ws.ShadeColor, kBlack);
    // Picking the colour the swatch already shows is a pick too.
    EXPECT_TRUE(ApplyControl(ws, &Panel::ShadShape, ws.panel.ShadShape).empty());
    EXPECT_EQ(ws.ShadeColor, TColor(ws.panel.ShadShape));
}

TEST(ApplyControl, ChangesDuringARunWaitForItsEnd) {
    Workspace ws;
    ws.Busy = true;
    EXPECT_EQ(names(ApplyControl(ws, &Panel::FontSizeBar, 20)),
              QStringList({"FontSizeBar", "LineDistBar"}));
    EXPECT_TRUE(ApplyText(ws, &Panel::QuickEdit, QStringLiteral("new")));
    ApplyControl(ws, &Panel::BackShape, int(kBlack));
    // The run still reads what it started with; the controls show the edits.
    EXPECT_EQ(ws.panel.FontSizeBar, 16);
    EXPECT_EQ(ws.panel.QuickEdit, QString());
    EXPECT_EQ(ws.BackgroundColor, kWhite);
    EXPECT_EQ(ShownPanel(ws).FontSizeBar, 20);
    EXPECT_EQ(ShownPanel(ws).LineDistBar, 32);
    EXPECT_EQ(ShownPanel(ws).QuickEdit, "new");

    ws.Busy = false;
    EXPECT_EQ(names(ApplyDeferredEdits(ws)),
              QStringList({"FontSizeBar", "LineDistBar", "BackShape"}));
    EXPECT_EQ(ws.panel.FontSizeBar, 20);
    EXPECT_EQ(ws.panel.LineDistBar, 32);
    EXPECT_EQ(ws.panel.QuickEdit, "new");
    EXPECT_EQ(ws.BackgroundColor, kBlack);
    EXPECT_TRUE(ws.DeferredEdits.empty());
    EXPECT_EQ(&ShownPanel(ws), &ws.panel);
}
