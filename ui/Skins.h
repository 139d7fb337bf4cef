#pragma once
// The twelve skins: colour palettes over the Fusion style, chosen by index as the settings keep
// it. Palettes only, no style sheets, so every widget keeps the style's metrics.
#include <QPalette>
#include <QStringList>

class QApplication;

namespace quill::ui {

constexpr int kSkinCount = 12;

// The glyphs of the video players' tool bars: dark glyphs on light skins, light ones on dark.
enum class PlayerGlyphs { Black, White };

// The names of the Tools > Skin entries, in index order.
QStringList SkinNames();
// A stored index outside 0..11 (an old or hand-edited setting) gives skin 0.
int ValidSkinIndex(int index);
QPalette SkinPalette(int index);
PlayerGlyphs SkinGlyphs(int index);
// Fusion style (set once) with the skin's palette for every widget and tooltip.
void ApplySkin(QApplication& app, int index);

} // namespace quill::ui
