/*
 * Builds application palettes from a fixed table of twelve skins, one row per index; the row order
 * gives both the menu names and the stored index. Every lookup goes through ValidSkinIndex, so any
 * int maps to some row. SkinPalette expands a row into normal and disabled colour roles,
 * SkinGlyphs reads its glyph choice, and ApplySkin puts the palette on the Fusion style for all
 * widgets and tooltips.
 */
#include "ui/Skins.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace quill::ui {

namespace {

// One table row: the menu name, the player glyphs and ten colours as 0xRRGGBB values, each feeding
// the palette role of the same name.
struct Skin {
    const char* name;
    PlayerGlyphs glyphs;
    QRgb window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, link;
};

// Dark skins carry the light player glyphs. Every text colour keeps a contrast of at least 4.5:1
// on its background (the tests check it), and disabled text, half-way to its background, stays
// legible: while a run goes, most of the panel is disabled.
constexpr Skin kSkins[kSkinCount] = {
    {"Bionix", PlayerGlyphs::Black, 0xE3E8E4, 0x1E2A24, 0xFAFCFA, 0xEEF3EF, 0x1E2A24, 0xD5DDD7,
     0x1E2A24, 0x2E7D5B, 0xFFFFFF, 0x1F6E8C},
    {"Gamestyle", PlayerGlyphs::White, 0x24272C, 0xE8E6E3, 0x1A1C20, 0x22252A, 0xECEAE7, 0x30343A,
     0xF0EEEB, 0xE07A1F, 0x14110D, 0xF0A050},
    {"iMetal dark", PlayerGlyphs::White, 0x2D3034, 0xE4E7EA, 0x202326, 0x282B2F, 0xE8EBEE, 0x3B3F44,
     0xEEF1F4, 0x3F6E9E, 0xFFFFFF, 0x8DB8E8},
    {"IPX", PlayerGlyphs::Black, 0xE2E6EC, 0x1B2330, 0xFFFFFF, 0xF0F3F7, 0x1B2330, 0xD3DAE3,
     0x1B2330, 0x2F67A8, 0xFFFFFF, 0x2F67A8},
    {"Optima", PlayerGlyphs::Black, 0xEFECE5, 0x2A2620, 0xFFFDF8, 0xF5F1E8, 0x2A2620, 0xE2DDD2,
     0x2A2620, 0x8A5A2B, 0xFFFFFF, 0x7A4A1B},
    {"Fine Factor", PlayerGlyphs::White, 0x332E29, 0xEDE6DC, 0x26221E, 0x2D2925, 0xF0E9DF, 0x463F37,
     0xF2EBE1, 0xC9973F, 0x1C160E, 0xE0B870},
    {"Vision Ex", PlayerGlyphs::White, 0x1F2A37, 0xE2E9F1, 0x17202A, 0x1C2631, 0xE6EDF5, 0x2B3A4B,
     0xEAF0F7, 0x3A9BDC, 0x0B1622, 0x6DB8F0},
    {"Cooller", PlayerGlyphs::Black, 0xE4EEF6, 0x15283A, 0xFFFFFF, 0xEEF5FA, 0x15283A, 0xCFE0EE,
     0x15283A, 0x1C6DB5, 0xFFFFFF, 0x1C6DB5},
    {"2010 Black", PlayerGlyphs::White, 0x1C1C1C, 0xEDEDED, 0x121212, 0x1A1A1A, 0xF0F0F0, 0x2C2C2C,
     0xF2F2F2, 0x3D6FA6, 0xFFFFFF, 0x7EB0E6},
    {"iMetal", PlayerGlyphs::Black, 0xD9DCE0, 0x1D2024, 0xF7F8F9, 0xECEEF0, 0x1D2024, 0xC9CDD3,
     0x1D2024, 0x4F6E91, 0xFFFFFF, 0x34557A},
    {"Mercury", PlayerGlyphs::Black, 0xE8E9EB, 0x202326, 0xFFFFFF, 0xF3F4F5, 0x202326, 0xD9DBDF,
     0x202326, 0x5D6B7E, 0xFFFFFF, 0x3E5A80},
    {"Smart style", PlayerGlyphs::Black, 0xF2F2F2, 0x1F1F1F, 0xFFFFFF, 0xF7F7F7, 0x1F1F1F, 0xE6E6E6,
     0x1F1F1F, 0x0B63B0, 0xFFFFFF, 0x0B63B0},
};

// Averages each channel with integer division and leaves alpha opaque: 0x1E2A24 and 0xE3E8E4 give
// red (30 + 227) / 2 = 128.
QColor halfway(QRgb from, QRgb to) {
    return QColor((qRed(from) + qRed(to)) / 2, (qGreen(from) + qGreen(to)) / 2,
                  (qBlue(from) + qBlue(to)) / 2);
}

} // namespace

QStringList SkinNames() {
    QStringList names;
    for (const Skin& skin : kSkins)
        names << QString::fromLatin1(skin.name);
    return names;
}

// -1 and 12 both give 0; 5 stays 5.
int ValidSkinIndex(int index) { return index >= 0 && index < kSkinCount ? index : 0; }

QPalette SkinPalette(int index) {
    const Skin& s = kSkins[ValidSkinIndex(index)];
    // Light, mid-light, mid, dark and shadow follow from the button colour.
    QPalette p{QColor(s.button), QColor(s.window)};
    p.setColor(QPalette::WindowText, QColor(s.windowText));
    p.setColor(QPalette::Base, QColor(s.base));
    p.setColor(QPalette::AlternateBase, QColor(s.alternateBase));
    p.setColor(QPalette::ToolTipBase, QColor(s.base));
    p.setColor(QPalette::ToolTipText, QColor(s.text));
    // Placeholder text uses the same half-way mix as disabled text, so hints read as dimmed.
    p.setColor(QPalette::PlaceholderText, halfway(s.text, s.base));
    p.setColor(QPalette::Text, QColor(s.text));
    p.setColor(QPalette::ButtonText, QColor(s.buttonText));
    // BrightText is red on every skin; it is not in the table.
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(s.highlight));
    p.setColor(QPalette::HighlightedText, QColor(s.highlightedText));
    p.setColor(QPalette::Link, QColor(s.link));
    p.setColor(QPalette::LinkVisited, QColor(s.link));
    // Each disabled text role sits half-way between its normal colour and the background it is
    // drawn on, while disabled highlighted text keeps its normal colour.
    p.setColor(QPalette::Disabled, QPalette::WindowText, halfway(s.windowText, s.window));
    p.setColor(QPalette::Disabled, QPalette::Text, halfway(s.text, s.base));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, halfway(s.buttonText, s.button));
    p.setColor(QPalette::Disabled, QPalette::Highlight, halfway(s.highlight, s.window));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(s.highlightedText));
    return p;
}

PlayerGlyphs SkinGlyphs(int index) { return kSkins[ValidSkinIndex(index)].glyphs; }

void ApplySkin(QApplication& app, int index) {
    // Fusion is created only when the current style is not already Fusion, so a later skin change
    // swaps just the palette.
    if (app.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette palette = SkinPalette(index);
    app.setPalette(palette);
    // Tooltips are given the same palette separately.
    QToolTip::setPalette(palette);
}

} // namespace quill::ui
