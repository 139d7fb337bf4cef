/*
 * Holds one row per panel control, grouped by the tab it sits on, with its kind, range, default,
 * label formatting, project key, button group and the Panel member it reads and writes. The row
 * order is the order in which ChangedControls lists every control after the one set first. Every
 * default lies within its row's min and max. The non-zero project keys run from 1 to 58 and each
 * is used exactly once, so a non-zero key picks out a single row.
 */
#include "workspace/Panel.h"

namespace quill {

namespace {
using K = ControlKind;
using V = LabelValue;
// Each named group ties one set of buttons together: the three Mosaic style buttons, RB1 to RB3,
// the two video radios and the two Text fill radios. Each of these groups has exactly one row
// whose default is 1. The slider ranges feed layer opacities elsewhere: TransBar 75 gives 255 − 75
// = 180, TextureTransBar 166 gives 89, and DrawTransBar is used directly, so its opacity stays
// within 0 to 100.
constexpr int kStyleGroup = 1, kColourSourceGroup = 2, kVideoArtGroup = 3, kFillGroup = 4;

// name, kind, min, max, default, tab, label key, format, value, suffix, project key, group, member
// clang-format off
const std::vector<ControlSpec> kTable = {
    // Mosaic
    {"SizeBar", K::ScrollBar, 1, 32, 2, "Mosaic", 113, ": %3.1f", V::Half, "", 45, 0, &Panel::SizeBar},
    {"FontSizeBar", K::ScrollBar, 8, 256, 16, "Mosaic", 49, ": %d", V::Position, "", 25, 0, &Panel::FontSizeBar},
    {"LineDistBar", K::ScrollBar, 1, 128, 38, "Mosaic", 100, ": %d", V::Position, "", 30, 0, &Panel::LineDistBar},
    {"MatchBox", K::ComboBox, 0, 2, 0, "Mosaic", 0, "", V::None, "", 0, 0, &Panel::MatchBox},
    {"ChaoticBar", K::ScrollBar, 0, 25, 0, "Mosaic", 32, ": %d", V::Position, "", 7, 0, &Panel::ChaoticBar},
    {"DynamicBar", K::ScrollBar, 0, 10, 0, "Mosaic", 44, ": %d", V::Position, "", 17, 0, &Panel::DynamicBar},
    {"FontChangeBar", K::ScrollBar, 0, 10, 0, "Mosaic", 46, ": %d", V::Position, "", 22, 0, &Panel::FontChangeBar},
    {"DynWordBox", K::CheckBox, 0, 1, 0, "Mosaic", 0, "", V::None, "", 18, 0, &Panel::DynWordBox},
    {"NormalBtn", K::StyleButton, 0, 1, 1, "Mosaic", 0, "", V::None, "", 37, kStyleGroup, &Panel::NormalBtn},
    {"EmbossBtn", K::StyleButton, 0, 1, 0, "Mosaic", 0, "", V::None, "", 19, kStyleGroup, &Panel::EmbossBtn},
    {"BlendBtn", K::StyleButton, 0, 1, 0, "Mosaic", 0, "", V::None, "", 3, kStyleGroup, &Panel::BlendBtn},
    {"RandCharBox", K::CheckBox, 0, 1, 0, "Mosaic", 0, "", V::None, "", 38, 0, &Panel::RandCharBox},
    {"WordBox", K::CheckBox, 0, 1, 0, "Mosaic", 0, "", V::None, "", 0, 0, &Panel::WordBox},
    {"QuickBox", K::CheckBox, 0, 1, 0, "Mosaic", 0, "", V::None, "", 0, 0, &Panel::QuickBox},
    {"HQBox", K::CheckBox, 0, 1, 1, "Mosaic", 0, "", V::None, "", 0, 0, &Panel::HQBox},
    {"CircBox", K::CheckBox, 0, 1, 0, "Mosaic", 0, "", V::None, "", 8, 0, &Panel::CircBox},
    {"CircRadBar", K::ScrollBar, 4, 50, 20, "Mosaic", 35, ": %d", V::Position, "", 10, 0, &Panel::CircRadBar},
    {"CircKernBar", K::ScrollBar, -50, 100, 0, "Mosaic", 34, ": %d", V::Position, "", 9, 0, &Panel::CircKernBar},
    {"CircRotBox", K::CheckBox, 0, 1, 0, "Mosaic", 0, "", V::None, "", 11, 0, &Panel::CircRotBox},
    // ASCII
    {"SizeBar2", K::ScrollBar, 1, 32, 2, "ASCII", 113, ": %3.1f", V::Half, "", 46, 0, &Panel::SizeBar2},
    {"FontSizeBar2", K::ScrollBar, 8, 256, 16, "ASCII", 49, ": %d", V::Position, "", 26, 0, &Panel::FontSizeBar2},
    {"CoverBar", K::ScrollBar, 0, 50, 25, "ASCII", 39, ": %d", V::Double, "%", 14, 0, &Panel::CoverBar},
    {"VarianceBar", K::ScrollBar, 0, 50, 35, "ASCII", 121, ": %d", V::Double, "%", 51, 0, &Panel::VarianceBar},
    {"CutOffBar", K::ScrollBar, 0, 100, 10, "ASCII", 40, ": %d", V::Position, "%", 15, 0, &Panel::CutOffBar},
    {"BlokBox", K::CheckBox, 0, 1, 0, "ASCII", 0, "", V::None, "", 4, 0, &Panel::BlokBox},
    {"TypeWriterBox", K::CheckBox, 0, 1, 0, "ASCII", 0, "", V::None, "", 50, 0, &Panel::TypeWriterBox},
    {"BWHTMLBox", K::CheckBox, 0, 1, 0, "ASCII", 0, "", V::None, "", 6, 0, &Panel::BWHTMLBox},
    {"NoteBox", K::CheckBox, 0, 1, 0, "ASCII", 0, "", V::None, "", 0, 0, &Panel::NoteBox},
    {"HTMLBox", K::CheckBox, 0, 1, 0, "ASCII", 0, "", V::None, "", 0, 0, &Panel::HTMLBox},
    // Word
    {"SizeBar3", K::ScrollBar, 1, 32, 2, "Word", 113, ": %3.1f", V::Half, "", 47, 0, &Panel::SizeBar3},
    {"FontSizeBar3", K::ScrollBar, 8, 256, 16, "Word", 49, ": %d", V::Position, "", 27, 0, &Panel::FontSizeBar3},
    {"FontChangeBar2", K::ScrollBar, 0, 10, 8, "Word", 46, ": %d", V::Position, "", 23, 0, &Panel::FontChangeBar2},
    {"ContrastBar2", K::ScrollBar, -100, 100, 0, "Word", 37, ": %d", V::Position, "%", 13, 0, &Panel::ContrastBar2},
    {"ThresholdBar", K::ScrollBar, 20, 235, 100, "Word", 40, ": %2.0f", V::Threshold, "%", 49, 0, &Panel::ThresholdBar},
    {"DensityBar", K::ScrollBar, 10, 100, 100, "Word", 29, ": %2.0f", V::Density, "%", 16, 0, &Panel::DensityBar},
    {"LineDistBar2", K::ScrollBar, 16, 128, 32, "Word", 100, ": %d", V::Position, "", 31, 0, &Panel::LineDistBar2},
    // Text
    {"OwnChrRadio", K::RadioButton, 0, 1, 0, "Text", 0, "", V::None, "", 0, kFillGroup, &Panel::OwnChrRadio},
    {"UseXChrRadio", K::RadioButton, 0, 1, 1, "Text", 0, "", V::None, "", 0, kFillGroup, &Panel::UseXChrRadio},
    {"MacroBox", K::ComboBox, -1, 65535, -1, "Text", 0, "", V::None, "", 33, 0, &Panel::MacroBox},
    {"MicroBox", K::ComboBox, -1, 65535, -1, "Text", 0, "", V::None, "", 35, 0, &Panel::MicroBox},
    {"MacroSizeBar", K::ScrollBar, 12, 256, 16, "Text", 49, ": %d", V::Position, "", 34, 0, &Panel::MacroSizeBar},
    {"MicroSizeBar", K::ScrollBar, 8, 48, 10, "Text", 49, ": %d", V::Position, "", 36, 0, &Panel::MicroSizeBar},
    {"BoldBox", K::CheckBox, 0, 1, 0, "Text", 0, "", V::None, "", 0, 0, &Panel::BoldBox},
    {"ItalicBox", K::CheckBox, 0, 1, 0, "Text", 0, "", V::None, "", 0, 0, &Panel::ItalicBox},
    {"ASCIIVwBox", K::CheckBox, 0, 1, 0, "Text", 0, "", V::None, "", 0, 0, &Panel::ASCIIVwBox},
    // Crazy
    {"FontSizeBar4", K::ScrollBar, 12, 128, 24, "Crazy", 49, ": %d", V::Position, "", 28, 0, &Panel::FontSizeBar4},
    {"SizeVariationBar", K::ScrollBar, 0, 100, 0, "Crazy", 116, ": %d", V::Position, "%", 48, 0, &Panel::SizeVariationBar},
    {"FontAngleBar", K::ScrollBar, -180, 180, 0, "Crazy", 45, ": %d°", V::Position, "", 21, 0, &Panel::FontAngleBar},
    {"AngleVariationBar", K::ScrollBar, 0, 100, 0, "Crazy", 30, ": %d", V::Position, "%", 2, 0, &Panel::AngleVariationBar},
    {"RB1", K::RadioButton, 0, 1, 0, "Crazy", 0, "", V::None, "", 39, kColourSourceGroup, &Panel::RB1},
    {"RB2", K::RadioButton, 0, 1, 0, "Crazy", 0, "", V::None, "", 40, kColourSourceGroup, &Panel::RB2},
    {"RB3", K::RadioButton, 0, 1, 1, "Crazy", 0, "", V::None, "", 41, kColourSourceGroup, &Panel::RB3},
    {"HSVHue", K::ColourBox, 0, 359, 200, "Crazy", 0, "", V::None, "", 0, 0, &Panel::HSVHue},
    {"HSVSat", K::ColourBox, 0, 99, 50, "Crazy", 0, "", V::None, "", 0, 0, &Panel::HSVSat},
    {"HSVVal", K::ColourBox, 0, 99, 50, "Crazy", 0, "", V::None, "", 0, 0, &Panel::HSVVal},
    {"AmountBar", K::ScrollBar, 5, 100, 75, "Crazy", 29, ": %d", V::Position, "%", 1, 0, &Panel::AmountBar},
    {"FilterBox", K::ComboBox, 0, 4, 0, "Crazy", 0, "", V::None, "", 20, 0, &Panel::FilterBox},
    {"IntensityBar", K::ScrollBar, 1, 8, 3, "Crazy", 59, ": %d", V::Position, "", 29, 0, &Panel::IntensityBar},
    {"LumLimitBar", K::ScrollBar, 0, 100, 0, "Crazy", 102, ": %d", V::Position, "%", 32, 0, &Panel::LumLimitBar},
    {"SatLimitBar", K::ScrollBar, 0, 100, 0, "Crazy", 110, ": %d", V::Position, "%", 42, 0, &Panel::SatLimitBar},
    {"InvertBox", K::CheckBox, 0, 1, 0, "Crazy", 0, "", V::None, "", 52, 0, &Panel::InvertBox},
    {"SensitivityBar", K::ScrollBar, 0, 100, 0, "Crazy", 112, ": %d", V::Position, "%", 44, 0, &Panel::SensitivityBar},
    {"FontChangeBar3", K::ScrollBar, 0, 10, 0, "Crazy", 46, ": %d", V::Position, "", 24, 0, &Panel::FontChangeBar3},
    {"KernBar", K::ScrollBar, -10, 10, 0, "Crazy", 34, ": %d", V::Position, "", 0, 0, &Panel::KernBar},
    {"CBKern", K::CheckBox, 0, 1, 1, "Crazy", 0, "", V::None, "", 0, 0, &Panel::CBKern},
    {"ShadeAngleBar", K::ScrollBar, 0, 360, 180, "Crazy", 23, ": %d°", V::Minus180, "", 0, 0, &Panel::ShadeAngleBar},
    {"ShadeSizeBar", K::ScrollBar, 0, 25, 5, "Crazy", 7, ": %d", V::Position, "%", 0, 0, &Panel::ShadeSizeBar},
    {"CBShade", K::CheckBox, 0, 1, 0, "Crazy", 0, "", V::None, "", 0, 0, &Panel::CBShade},
    // Draw
    {"FontSizeBar5", K::ScrollBar, 8, 256, 36, "Draw", 49, ": %d", V::Position, "", 53, 0, &Panel::FontSizeBar5},
    {"PenThickBar", K::ScrollBar, 1, 48, 9, "Draw", 107, ": %d", V::Position, "", 54, 0, &Panel::PenThickBar},
    {"DrawTransBar", K::ScrollBar, 0, 100, 64, "Draw", 0, "", V::None, "", 0, 0, &Panel::DrawTransBar},
    {"CutOffBar2", K::ScrollBar, 0, 25, 10, "Draw", 41, ": %d", V::Position, "", 55, 0, &Panel::CutOffBar2},
    {"DrawLayerBox", K::CheckBox, 0, 1, 1, "Draw", 0, "", V::None, "", 0, 0, &Panel::DrawLayerBox},
    {"TextLayerBox", K::CheckBox, 0, 1, 1, "Draw", 0, "", V::None, "", 0, 0, &Panel::TextLayerBox},
    {"GridLayerBox", K::CheckBox, 0, 1, 1, "Draw", 0, "", V::None, "", 0, 0, &Panel::GridLayerBox},
    // Video
    {"SpinRate", K::SpinEdit, 10, 30, 24, "Video", 0, "", V::None, "", 0, 0, &Panel::SpinRate},
    {"VidRadio1", K::RadioButton, 0, 1, 1, "Video", 0, "", V::None, "", 0, kVideoArtGroup, &Panel::VidRadio1},
    {"VidRadio2", K::RadioButton, 0, 1, 0, "Video", 0, "", V::None, "", 0, kVideoArtGroup, &Panel::VidRadio2},
    {"ApplyFXBox", K::CheckBox, 0, 1, 0, "Video", 0, "", V::None, "", 0, 0, &Panel::ApplyFXBox},
    {"CodecListBox", K::ListBox, 0, 65535, 0, "Video", 0, "", V::None, "", 0, 0, &Panel::CodecListBox},
    // Tools
    {"BrightnessBar", K::ScrollBar, -64, 128, 0, "Tools", 31, ": %d", V::Brightness, "%", 5, 0, &Panel::BrightnessBar},
    {"ContrastBar", K::ScrollBar, -80, 100, 0, "Tools", 37, ": %d", V::Contrast, "%", 12, 0, &Panel::ContrastBar},
    {"SaturationBar", K::ScrollBar, -100, 100, 0, "Tools", 111, ": %d", V::Position, "%", 43, 0, &Panel::SaturationBar},
    {"TextureBox", K::ComboBox, -1, 65535, 0, "Tools", 0, "", V::None, "", 0, 0, &Panel::TextureBox},
    {"BlackWhiteBox", K::CheckBox, 0, 1, 0, "Tools", 0, "", V::None, "", 0, 0, &Panel::BlackWhiteBox},
    {"TextureTransBar", K::ScrollBar, 0, 255, 166, "Tools", 66, ": %1.0f", V::Per255, "%", 0, 0, &Panel::TextureTransBar},
    {"TextureSizeBar", K::ScrollBar, 5, 30, 10, "Tools", 117, ": %2.1fx", V::Tenth, "", 0, 0, &Panel::TextureSizeBar},
    {"HTMLShape", K::ColourShape, 0, 0xFFFFFF, 0x000000, "Tools", 0, "", V::None, "", 56, 0, &Panel::HTMLShape},
    {"BackShape", K::ColourShape, 0, 0xFFFFFF, 0xFFFFFF, "Tools", 0, "", V::None, "", 57, 0, &Panel::BackShape},
    {"WorkShape", K::ColourShape, 0, 0xFFFFFF, 0x91ABB5, "Tools", 0, "", V::None, "", 58, 0, &Panel::WorkShape},
    {"ShadShape", K::ColourShape, 0, 0xFFFFFF, 0x484848, "Tools", 0, "", V::None, "", 0, 0, &Panel::ShadShape},
    // Viewer
    {"ZoomBar", K::ScrollBar, 5, 200, 20, "Viewer", 0, "%d", V::Position, "%", 0, 0, &Panel::ZoomBar},
    {"TransBar", K::ScrollBar, 0, 100, 75, "Viewer", 0, "", V::None, "", 0, 0, &Panel::TransBar},
};
// clang-format on
} // namespace

// The table is const and built once, so the addresses of its rows stay valid for the program's
// life. ChangedControls holds those addresses, and a deferred edit captures its row by reference.
const std::vector<ControlSpec>& ControlTable() { return kTable; }

} // namespace quill
