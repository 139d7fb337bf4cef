#pragma once
// Resizing pictures with a Lanczos (radius 3) or triangle kernel, in integer arithmetic with an
// exact, documented rounding, whole or one source row at a time.
//
// The definition, per axis (src pixels to dst pixels, scale s = dst / src):
//  - the centre of result pixel i in source coordinates is c = (i + 0.5) / s - 0.5;
//  - kernels: Lanczos3 L(x) = sinc(x) * sinc(x / 3) for |x| < 3, else 0 (sinc(x) =
//    sin(pi x) / (pi x), sinc(0) = 1); Triangle T(x) = max(0, 1 - |x|), radius 1;
//  - reducing (s < 1) widens the kernel: source pixel j weighs K((j - c) * s), support radius
//    R / s; enlarging (s >= 1): j weighs K(j - c);
//  - a source index outside 0..src-1 takes the nearest edge pixel (its weight is added there);
//  - the weights of each result pixel, computed in double, are divided by their sum and turned
//    into integers with 14 fraction bits: each is rounded to nearest (halves away from zero),
//    and what the rounded weights lack of (or exceed) 16384 is put on the largest one (the first
//    of equals). A weight of 16384 on one pixel therefore gives that pixel back exactly, and a
//    flat picture stays exactly flat.
//
// Two passes, vertical first, each channel on its own (blue, green, red, alpha; no
// premultiplication):
//  1. vertical: acc = sum of weight * byte in 32 bits, then the intermediate value
//     v = (acc + 128) >> 8, a 16-bit integer with 6 fraction bits (value * 64) rounded half up
//     by an arithmetic shift and not clamped, so that the negative lobes survive;
//  2. horizontal: acc = sum of weight * v in 32 bits, then the result (acc + 2^19) >> 20
//     clamped to 0..255.
// No overflow: every table has a sum of absolute weights below 2 (32768; Lanczos3 reaches about
// 1.55), so |v| <= 255 * 2 * 64 = 32640 fits 16 bits and the second sum stays below
// 32768 * 32640 + 2^19 < 2^31. An axis whose size does not change skips its pass; that gives
// the same bits as its table (one weight of 16384 per pixel) would.
#include <QImage>
#include <atomic>
#include <functional>
#include <memory>

#include "raster/Raster.h"

namespace quill {

enum class ResampleFilter { Lanczos3, Triangle };

// Resizes a picture one row at a time: source rows go in from top to bottom, and each result
// row is handed to the sink as soon as every source row it depends on is in. Never the whole
// picture is kept: reducing, the result rows still open (their vertical sums over the source
// width, about six); enlarging, where many result rows read the same few source rows, those
// source rows (about six), each result row being summed from them when it is due.
class RowResampler {
  public:
    using RowSink = std::function<void(int y, const Color32* row)>;

    // Sizes below 1 count as 1. `opaque`: the alpha channel is not filtered, every result
    // pixel gets alpha 255; otherwise all four channels are resampled alike.
    RowResampler(int srcW, int srcH, int dstW, int dstH, ResampleFilter filter, bool opaque,
                 RowSink sink);
    ~RowResampler();
    RowResampler(const RowResampler&) = delete;
    RowResampler& operator=(const RowResampler&) = delete;

    // The next source row (srcW pixels, ARGB32: B, G, R, A in memory). Rows come in the order
    // 0..srcH-1; rows beyond the last are ignored. Calls the sink for every result row this row
    // completes, in the order 0..dstH-1. The row is not kept after the call.
    void pushRow(const Color32* row);
    // `count` rows at once, `stride` bytes apart; the same as pushing them one by one, but
    // without copying any of them.
    void pushRows(const uchar* first, qsizetype stride, int count);

    // The next source row to push (srcH when all are in), and the result rows handed out.
    int rowsIn() const;
    int rowsOut() const;

  private:
    struct State;
    std::unique_ptr<State> d_;
};

// Resizes a 32-bit picture with all four channels resampled (an opaque picture stays opaque).
// Sizes below 1 count as 1. `keepRunning`, when given, is polled every few source rows; once it
// is cleared the rest of the picture is left unfinished.
QImage ResampleImage(const QImage& source, int newWidth, int newHeight, ResampleFilter filter,
                     const std::atomic<bool>* keepRunning = nullptr);

// The raster replaced by itself resized with a Lanczos kernel of radius 3 (`keepRunning` as
// for ResampleImage).
void ResampleBitmap32(Raster& raster, int newWidth, int newHeight,
                      const std::atomic<bool>* keepRunning = nullptr);
// The same for a 24-bit picture (alpha dropped).
void ResampleBitmap(QImage& picture, int newWidth, int newHeight);

// Which inner loops the resampler runs: the widest the processor offers (the default), the
// 128-bit ones every x86-64 processor has, or plain C++. All give the same bits; the tests
// compare them.
enum class ResampleLoops { Widest, Sse2, Plain };
void SetResampleLoops(ResampleLoops loops);

} // namespace quill
