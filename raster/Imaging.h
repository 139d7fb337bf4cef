#pragma once
// Imaging operations on 32-bit pictures. Each is defined once here and used by every mode.
#include <QImage>

#include "raster/Color.h"

namespace quill {

// The percentages that the colour-correction labels show for the brightness and contrast
// slider positions; the quadratics map the asymmetric slider ranges onto -100..100 %.
int BrightnessPercent(int brightness); // Round(B*B*-0.0041 + B*1.3022)
int ContrastPercent(int contrast);     // Round(C*C*-0.0014 + C*1.1389)

// The picture as ARGB32 with every alpha 255 (what dropping the alpha through RGB32 gives): the
// picture itself, sharing its pixels, when it is opaque already; otherwise one copy.
QImage OpaquePicture(const QImage& picture);

// Brightness, contrast and saturation adjustment, applied to every pixel's red, green and blue
// (alpha untouched), in this order, with p = BrightnessPercent(brightness) and
// q = ContrastPercent(contrast):
//   brightness: v + p * 255 / 100          (-100 % gives black, 100 % white)
//   contrast:   128 + (v - 128) * k, k = (100 + q) / 100 for q <= 0 (-100 % gives flat grey)
//                                       k = 100 / (100 - q) for q > 0 (100 % gives a threshold)
//   saturation: Y + (v - Y) * (100 + s) / 100, Y = (R*61 + G*174 + B*21) shr 8
//               (-100 gives grey; s is the slider value, positive values already multiplied by 5)
// Each step is clamped to 0..255 and rounded to nearest, halves to even.
void AdjustBrightnessContrastSaturation(QImage& image, int brightness, int contrast,
                                        int saturation);

// Grey: red, green and blue become the intensity (R*61 + G*174 + B*21) shr 8, the same weights
// as the saturation step's grey; alpha untouched.
void ConvertToGray(QImage& image);
// Contrast by a percentage -100..100, as the contrast step above: 128 + (v - 128) * k.
void AdjustContrast(QImage& image, int percent);
// Colour-range cast: every pixel whose red, green and blue all lie in low..high (inclusive)
// becomes `color` (alpha kept).
void CastColorRange(QImage& image, int low, int high, Color32 color);

} // namespace quill
