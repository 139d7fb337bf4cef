/*
 * Checks the skin table: the twelve names in menu order, that every skin keeps text readable on
 * its background in the active and disabled groups, which player glyph colour each skin uses, that
 * indices outside the list fall back to skin 0, and that ApplySkin switches the whole application
 * to Fusion with the skin's palette. Readability is measured with Contrast, a luminance contrast
 * ratio. The fixture records the application style and palette when it is constructed and restores
 * them in TearDown, because ApplySkin changes application-wide state.
 */
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "ui/Skins.h"

namespace quill::test {

namespace {

// Contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance from channels in 0..1. Each channel is linearised first: at or below
    // 0.03928 it is divided by 12.92, and above that it goes through the 2.4 power curve. The
    // results are then weighted, so white gives 1 and black gives 0.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1. Taking max over
    // min makes the ratio the same whichever colour is passed first.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Skins : public ::testing::Test {
  protected:
    // The other tests keep the look they started with.
    void TearDown() override {
        // The style is recreated from its recorded name by the style factory, not from the style
        // object that was active before.
        QApplication::setStyle(QStyleFactory::create(style_));
        QApplication::setPalette(palette_);
    }
    // Member initialisers run when the fixture is built, before the test body, so they capture the
    // look before any ApplySkin call.
    QString style_ = QApplication::style()->name();
    QPalette palette_ = QApplication::palette();
};

} // namespace

TEST_F(Skins, TwelveNamesInMenuOrder) {
    EXPECT_EQ(ui::SkinNames(), QStringList({"Bionix", "Gamestyle", "iMetal dark", "IPX", "Optima",
                                            "Fine Factor", "Vision Ex", "Cooller", "2010 Black",
                                            "iMetal", "Mercury", "Smart style"}));
}

TEST_F(Skins, EveryTextIsReadableOnItsBackground) {
    using P = QPalette;
    const struct {
        P::ColorGroup group;
        P::ColorRole text, background;
        double least;
    } pairs[] = {
        {P::Active, P::Text, P::Base, 4.5},
        {P::Active, P::ButtonText, P::Button, 4.5},
        {P::Active, P::WindowText, P::Window, 4.5},
        {P::Active, P::HighlightedText, P::Highlight, 4.5},
        {P::Active, P::ToolTipText, P::ToolTipBase, 4.5},
        {P::Active, P::Link, P::Base, 4.5},
        // Most of the panel is disabled during a run: dimmer, but still legible.
        {P::Disabled, P::Text, P::Base, 2.5},
        {P::Disabled, P::ButtonText, P::Button, 2.5},
        {P::Disabled, P::WindowText, P::Window, 2.5},
    };
    for (int skin = 0; skin < ui::kSkinCount; ++skin) {
        const QPalette p = ui::SkinPalette(skin);
        for (const auto& c : pairs) {
            const double contrast =
                Contrast(p.color(c.group, c.text), p.color(c.group, c.background));
            EXPECT_GE(contrast, c.least) << ui::SkinNames()[skin].toStdString() << " role "
                                         << c.text << " group " << c.group;
            // A disabled pair must have strictly less contrast than the same roles in the Active
            // group, so it really looks dimmer, while still reaching 2.5.
            if (c.group == P::Disabled) {
                EXPECT_LT(contrast,
                          Contrast(p.color(P::Active, c.text), p.color(P::Active, c.background)));
            }
        }
    }
}

TEST_F(Skins, PlayerGlyphsStandOutOnTheSkin) {
    const ui::PlayerGlyphs kB = ui::PlayerGlyphs::Black, kW = ui::PlayerGlyphs::White;
    // One entry per skin, in SkinNames order; for example, index 1, "Gamestyle", uses white
    // glyphs.
    const ui::PlayerGlyphs expected[ui::kSkinCount] = {kB, kW, kW, kB, kB, kW,
                                                       kW, kB, kW, kB, kB, kB};
    for (int skin = 0; skin < ui::kSkinCount; ++skin) {
        EXPECT_EQ(ui::SkinGlyphs(skin), expected[skin]) << skin;
        // Lightness below 128 counts as dark. White glyphs are expected exactly on the skins whose
        // buttons are dark.
        const bool darkButtons = ui::SkinPalette(skin).color(QPalette::Button).lightness() < 128;
        EXPECT_EQ(ui::SkinGlyphs(skin) == kW, darkButtons) << skin;
    }
}

TEST_F(Skins, AnIndexOutsideTheListGivesTheFirstSkin) {
    for (const int index : {-1, 12, 255}) {
        EXPECT_EQ(ui::ValidSkinIndex(index), 0);
        EXPECT_EQ(ui::SkinPalette(index), ui::SkinPalette(0));
        EXPECT_EQ(ui::SkinGlyphs(index), ui::SkinGlyphs(0));
    }
    EXPECT_EQ(ui::ValidSkinIndex(11), 11);
}

TEST_F(Skins, ApplyingASkinRecoloursEveryWidgetOverFusion) {
    auto* app = qApp;
    ui::ApplySkin(*app, 8);
    // Index 8 is "2010 Black". The style name is lower-cased before the comparison.
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_TRUE(app->styleSheet().isEmpty());
    QLabel label;
    // A widget created after ApplySkin picks up the application palette without any style sheet.
    EXPECT_EQ(label.palette().color(QPalette::Window), ui::SkinPalette(8).color(QPalette::Window));
    // 99 lies outside the list, so skin 0's colours are applied.
    ui::ApplySkin(*app, 99);
    EXPECT_EQ(QApplication::palette().color(QPalette::Button),
              ui::SkinPalette(0).color(QPalette::Button));
}

} // namespace quill::test
