/*
 * Reads and writes Panel through the rows of ControlTable, each row reaching its member by a
 * pointer-to-member. Lookups go by member or by name, SetControl clamps and keeps the group rules,
 * and the label functions turn a position into a label's text. The mosaic style lives in three
 * exclusive button members.
 */
#include "workspace/Panel.h"

#include <cstdlib>

#include "raster/Imaging.h"
#include "raster/Rounding.h"

namespace quill {

Panel::Panel() {
    // Assigned directly, without SetControl's clamping or group rules, so each member takes
    // exactly the default its row lists.
    for (const ControlSpec& spec : ControlTable())
        this->*spec.member = spec.def;
}

const ControlSpec& ControlOf(int Panel::*member) {
    for (const ControlSpec& spec : ControlTable())
        if (spec.member == member)
            return spec;
    // Every numeric member has a row (a test checks it), so this is a programming error.
    std::abort();
}

const ControlSpec* FindControl(QStringView name) {
    for (const ControlSpec& spec : ControlTable())
        if (name == QLatin1String(spec.name))
            return &spec;
    // An exact match is tried first, so a name that matches several rows when case is ignored
    // still reaches its own row.
    for (const ControlSpec& spec : ControlTable())
        if (name.compare(QLatin1String(spec.name), Qt::CaseInsensitive) == 0)
            return &spec;
    return nullptr;
}

QStringList ControlNames() {
    QStringList names;
    for (const ControlSpec& spec : ControlTable())
        names << QString::fromLatin1(spec.name);
    return names;
}

int GetControl(const Panel& panel, const ControlSpec& spec) { return panel.*spec.member; }

int ControlMinimum(const Panel& panel, const ControlSpec& spec) {
    int follows = spec.min;
    // For these three the table's own minimum is replaced. For example, FontSizeBar 30 makes
    // LineDistBar's minimum 15.
    if (spec.member == &Panel::LineDistBar)
        follows = panel.FontSizeBar / 2;
    else if (spec.member == &Panel::LineDistBar2)
        follows = panel.FontSizeBar3 / 2;
    else if (spec.member == &Panel::PenThickBar)
        follows = panel.FontSizeBar5 / 4;
    // A minimum above the maximum (a 256-point grid font asks for a 64-pixel pen of at most 48)
    // stops at the maximum.
    return std::min(follows, spec.max);
}

void SetControl(Panel& panel, const ControlSpec& spec, int value) {
    // The clamp runs before the group test, so the row's range decides which values count as
    // checking a button.
    value = std::clamp(value, ControlMinimum(panel, spec), spec.max);
    if (spec.group == 0) {
        panel.*spec.member = value;
        return;
    }
    // Radio and style buttons: checking one releases the others; none is released by itself, so
    // a group never ends with no member checked (a project file sets its members one by one).
    if (value == 0)
        return;
    // Every row of the group is zeroed, this one included, before this member is set to 1.
    for (const ControlSpec& other : ControlTable())
        if (other.group == spec.group)
            panel.*other.member = 0;
    panel.*spec.member = 1;
}

QString FormatControlValue(const Panel& panel, const ControlSpec& spec) {
    const int p = GetControl(panel, spec);
    // With a format such as ": %d", ControlLabel writes the separator itself, so the value alone
    // is formatted with the part after the colon and space.
    const QByteArray fmt = QByteArray(spec.format).mid(2); // the part after ": "
    const char* f = spec.format[0] == ':' ? fmt.constData() : spec.format;
    switch (spec.value) {
    case LabelValue::None:
        return QString::number(p);
    case LabelValue::Position:
        return QString::asprintf(f, p);
    case LabelValue::Double:
        return QString::asprintf(f, 2 * p);
    case LabelValue::Minus180:
        return QString::asprintf(f, p - 180);
    case LabelValue::Brightness:
        return QString::asprintf(f, BrightnessPercent(p));
    case LabelValue::Contrast:
        return QString::asprintf(f, ContrastPercent(p));
    case LabelValue::Half:
        return QString::asprintf(f, p / 2.0);
    case LabelValue::Tenth:
        return QString::asprintf(f, p / 10.0);
    // For example, Per255 at 255 shows 100, Threshold at 20 shows 0, and Density at 10 shows 0.
    case LabelValue::Per255:
        return QString::asprintf(f, p / 2.55);
    case LabelValue::Threshold:
        return QString::asprintf(f, (p - 20) / 2.15);
    case LabelValue::Density:
        return QString::asprintf(f, (p - 10) / 0.9);
    }
    // Reached only for a value outside the listed enumerators.
    return QString::number(p);
}

QString ControlLabel(const Panel& panel, const ControlSpec& spec, const QString& langText) {
    if (spec.value == LabelValue::None)
        return langText;
    const QString sep = spec.format[0] == ':' ? QStringLiteral(": ") : QString();
    return langText + sep + FormatControlValue(panel, spec) + QString::fromLatin1(spec.suffix);
}

MosaicStyle StyleOf(const Panel& panel) {
    // Emboss is tested before Blend, so it wins if both are set. Neither set gives Normal,
    // whatever NormalBtn holds.
    if (panel.EmbossBtn)
        return MosaicStyle::Emboss;
    if (panel.BlendBtn)
        return MosaicStyle::Blend;
    return MosaicStyle::Normal;
}

void SetStyle(Panel& panel, MosaicStyle style) {
    panel.NormalBtn = style == MosaicStyle::Normal;
    panel.EmbossBtn = style == MosaicStyle::Emboss;
    panel.BlendBtn = style == MosaicStyle::Blend;
}

} // namespace quill
