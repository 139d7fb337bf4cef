/*
 * Pure formulas behind the panel's figures: the light compares the font slider with two thresholds
 * taken from the log of the result's height, the size text picks a unit and precision, and the
 * line count scales the width by two sliders.
 */
#include "ui/PanelFormulas.h"

#include <cmath>

#include "raster/Rounding.h"

namespace quill::ui {

SizeLight UpdateLEDs(int sourceHeight, int sizeBar, int fontSizeBar) {
    const long a = Round(double(sourceHeight) * sizeBar / 2);
    // Single precision, as the thresholds were fitted.
    float r = -72, g = -70;
    // Example: height 600 and SizeBar 2 give a = 600, r ≈ 1.11 and g ≈ 4.67, so FontSizeBar 1 is
    // red, 3 yellow and 5 green; with a ≤ 0 any slider above -70 is green.
    if (a > 0) {
        const float l = std::log(float(a));
        r = l * 10.287f - 64.694f;
        g = l * 10.687f - 63.694f;
    }
    const float f = float(fontSizeBar);
    if (f < r)
        return SizeLight::Red;
    if (f > g)
        return SizeLight::Green;
    if (r < f && f < g)
        return SizeLight::Yellow;
    return SizeLight::Dark;
}

QString SizePanelText(float mb, const QString& sizeWord) {
    const QByteArray word = sizeWord.toUtf8();
    // Gigabytes are megabytes over 1000: 1500 gives "1.50 Gb", 12000 gives "12.0 Gb".
    if (mb > 10000)
        return QString::asprintf(" %s: %3.1f Gb", word.constData(), double(mb / 1000));
    if (mb > 1000)
        return QString::asprintf(" %s: %3.2f Gb", word.constData(), double(mb / 1000));
    if (mb > 10)
        return QString::asprintf(" %s: %3.0f Mb", word.constData(), double(mb));
    return QString::asprintf(" %s: %3.1f Mb", word.constData(), double(mb));
}

int CharsPerLine(const Panel& panel, int sourceWidth) {
    // SizeBar2 6, width 800 and FontSizeBar2 8 give 6 / 3 × 800 / 8 = 200 characters.
    const float v = float(panel.SizeBar2) / 3 * float(sourceWidth) / float(panel.FontSizeBar2);
    return int(Round(v));
}

} // namespace quill::ui
