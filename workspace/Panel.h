#pragma once
// Every control value of the main window in one plain struct, named after the controls, with one
// table (ControlTable) giving each control's kind, range, default, label key and label format.
// The table drives the defaults, the clamping, the labels, the project keys, the self-test's
// random settings and the command line's --set NAME=VALUE.
#include <QString>
#include <QStringList>
#include <vector>

#include "raster/Color.h"

namespace quill {

struct Panel {
    Panel(); // every numeric control at its table default

    // Mosaic tab
    int SizeBar, FontSizeBar, LineDistBar, MatchBox, ChaoticBar, DynamicBar, FontChangeBar;
    int DynWordBox, NormalBtn, EmbossBtn, BlendBtn, RandCharBox, WordBox, QuickBox, HQBox;
    int CircBox, CircRadBar, CircKernBar, CircRotBox;
    // ASCII tab
    int SizeBar2, FontSizeBar2, CoverBar, VarianceBar, CutOffBar;
    int BlokBox, TypeWriterBox, BWHTMLBox, NoteBox, HTMLBox;
    // Word tab
    int SizeBar3, FontSizeBar3, FontChangeBar2, ContrastBar2, ThresholdBar, DensityBar,
        LineDistBar2;
    // Text tab
    int OwnChrRadio, UseXChrRadio, MacroBox, MicroBox, MacroSizeBar, MicroSizeBar;
    int BoldBox, ItalicBox, ASCIIVwBox;
    // Crazy tab
    int FontSizeBar4, SizeVariationBar, FontAngleBar, AngleVariationBar;
    int RB1, RB2, RB3, HSVHue, HSVSat, HSVVal;
    int AmountBar, FilterBox, IntensityBar, LumLimitBar, SatLimitBar, InvertBox;
    int SensitivityBar, FontChangeBar3, KernBar, CBKern, ShadeAngleBar, ShadeSizeBar, CBShade;
    // Draw tab
    int FontSizeBar5, PenThickBar, DrawTransBar, CutOffBar2, DrawLayerBox, TextLayerBox,
        GridLayerBox;
    // Video tab
    int SpinRate, VidRadio1, VidRadio2, ApplyFXBox, CodecListBox;
    // Tools tab
    int BrightnessBar, ContrastBar, SaturationBar;
    int TextureBox, BlackWhiteBox, TextureTransBar, TextureSizeBar;
    int HTMLShape, BackShape, WorkShape, ShadShape; // TColor values
    // Viewer
    int ZoomBar, TransBar;

    // Text controls (no range)
    QString QuickEdit;
    QString ASCIIText = QStringLiteral("<your text>");
    QString CharEdit = QStringLiteral("x");
    QString WordEdit = QStringLiteral("Use CTRL+SHIFT to write this text");
    QString SignEdit = QStringLiteral("\\|/-_',^"); // starts with a backslash
    QString FirstEdit = QStringLiteral("0");
    QString LastEdit = QStringLiteral("0");
};

enum class ControlKind {
    ScrollBar,   // a slider with a range
    CheckBox,    // 0 or 1
    RadioButton, // 0 or 1; checking one unchecks the rest of its group
    StyleButton, // 0 or 1; one of its group is always down
    ComboBox,    // item index, -1 for none
    ListBox,     // item index
    SpinEdit,    // a number box with a range
    ColourShape, // a TColor
    ColourBox,   // one component of an HSV colour box
};

// How a label shows the position: LangText[labelKey] followed by the format of the transformed
// value, then the suffix.
enum class LabelValue {
    None,       // no label, or a label that another part writes
    Position,   // the position
    Half,       // position / 2
    Double,     // 2 * position
    Tenth,      // position / 10
    Per255,     // position / 2.55
    Minus180,   // position - 180
    Threshold,  // (position - 20) / 2.15
    Density,    // (position - 10) / 0.9
    Brightness, // Round(B*B*-0.0041 + B*1.3022)
    Contrast,   // Round(C*C*-0.0014 + C*1.1389)
};

struct ControlSpec {
    const char* name;
    ControlKind kind;
    int min;
    int max;
    int def;
    const char* tab;
    int labelKey;       // LangText key, 0 when the control has no label
    const char* format; // printf-style format of the label value
    LabelValue value;
    const char* suffix; // "%" or ""
    int projectVar;     // Var1..Var58 of a project file, 0 when not stored
    int group;          // radio / style group, 0 for none
    int Panel::*member;
};

const std::vector<ControlSpec>& ControlTable();
// The row of a control, by its member of Panel (every member has one).
const ControlSpec& ControlOf(int Panel::*member);
// By name, as the command line and project files give it: case-sensitive, then
// case-insensitive; nullptr for an unknown name.
const ControlSpec* FindControl(QStringView name);
QStringList ControlNames();

int GetControl(const Panel& panel, const ControlSpec& spec);
// The lowest position a control takes now: some sliders' minimums follow another slider (the
// mosaic's row pitch at least half the font size, the word art's too, the pen at least a quarter
// of the grid's font size).
int ControlMinimum(const Panel& panel, const ControlSpec& spec);
// Sets one control, clamped to its range, with the group rules of radio and style buttons: one
// member of a group is always checked, so setting the checked one to 0 leaves it checked. Front
// ends change controls through ApplyControl (workspace/ApplyControl.h), which adds the side
// effects; this is its building block.
void SetControl(Panel& panel, const ControlSpec& spec, int value);

// The label value as text ("1.0", "65", ...) and the whole label with the language text.
QString FormatControlValue(const Panel& panel, const ControlSpec& spec);
QString ControlLabel(const Panel& panel, const ControlSpec& spec, const QString& langText);

// The mosaic's style and match mode as names.
enum class MosaicStyle { Normal, Emboss, Blend };
MosaicStyle StyleOf(const Panel& panel);
void SetStyle(Panel& panel, MosaicStyle style);

} // namespace quill
