#pragma once
// The imaging operations behind the crazy mode's effect base. Each works in place on a 32-bit
// picture (Format_ARGB32 or Format_RGB32; other formats are converted) and leaves alpha alone.
#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>

namespace quill {

// Reduces the picture to at most `colours` colours (at least 1): the palette is found by
// median cut, and each pixel takes the palette colour nearest to it after a 4 x 4 Bayer offset,
// so that flat areas between two palette colours come out as an even pattern of both.
void Posterize(QImage& image, int colours);

// Black and white by Floyd-Steinberg error diffusion of the intensity
// (R*61 + G*174 + B*21) shr 8 against the threshold 128, left to right on every row.
void DitherFloydSteinberg(QImage& image);

// Turns every group of black pixels (touching in eight directions) of at most `maxPixels`
// pixels white: the specks that dithering leaves in light areas.
void RemoveIsolatedPixels(QImage& image, int maxPixels);

// Gamma correction of red, green and blue: v' = 255 * (v / 255) ^ (1 / gamma), rounded; a gamma
// above 1 lightens the mid-tones, 1 changes nothing.
void GammaCorrect(QImage& image, double gamma);

// Sobel edges: the gradient magnitude of the intensity, sqrt(gx^2 + gy^2) clamped to 255, as a
// grey picture; edge pixels repeat beyond the border.
void SobelEdges(QImage& image);

// The negative: 255 - v on red, green and blue.
void Negative(QImage& image);

// A 3 x 3 filter: weights row by row from the top, left to right inside a row, then a divisor.
struct TFilter {
    std::array<std::int32_t, 9> weights{};
    std::int32_t divisor = 1;
};

// Per channel: the weighted sum of the pixel and its eight neighbours (neighbours beyond the
// border repeat the edge pixel), divided by the divisor with truncation (a divisor of 0 counts
// as 1), made positive and clamped to 0..255.
void Convolve3x3(QImage& image, const TFilter& filter);

// The "Sharpen" filter of the effect base: rows -a 0 a / -a a a / -a 0 a, divisor 1.
void MakeSharpenFilter(TFilter& filter, int a);

} // namespace quill
