#include "raster/Resample.h"

// The definition and the arithmetic are described in Resample.h. Here:
//  - the weight tables (double, once per axis, then 14-bit integers);
//  - the row resampler: each source row is added into the 32-bit sums of the open result rows
//    (two source rows at a time where it can, so that one multiply-add instruction takes both,
//    and four where it can, so that the sums are read and written half as often), a finished
//    row is turned into 16-bit values and filtered horizontally; enlarging, result rows are
//    gathered from the last source rows instead;
//  - three sets of inner loops giving the same bits: plain C++, SSE2 (every x86-64 processor)
//    and AVX2 (chosen at run time).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <numeric>
#include <vector>

#include "raster/HugePages.h"

#if defined(__SSE2__)
#include <immintrin.h>
#define QUILL_RESAMPLE_SSE2 1
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QUILL_RESAMPLE_AVX2 1
#endif
#endif

namespace quill {

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits; // 16384
// Pass 1: (sum + 128) >> 8 leaves 6 fraction bits; pass 2: 14 + 6 fraction bits to drop.
constexpr int kVerticalShift = 8;
constexpr int kVerticalHalf = 1 << (kVerticalShift - 1);
constexpr int kHorizontalShift = 20;
constexpr int kHorizontalHalf = 1 << (kHorizontalShift - 1);

// ---------------------------------------------------------------------------------------------
// Weight tables

double Sinc(double x) {
    if (x == 0)
        return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double Kernel(ResampleFilter filter, double x) {
    const double ax = std::fabs(x);
    if (filter == ResampleFilter::Triangle)
        return ax < 1 ? 1 - ax : 0;
    return ax < 3 ? Sinc(x) * Sinc(x / 3) : 0;
}

// How a table lays out its weights for the horizontal loops.
enum class Layout {
    Single,     // each result pixel's taps as they are
    Pairs,      // padded with a zero weight to an even count, to be taken two at a time
    PairGroups, // result pixels 2g and 2g + 1 (the last one twice when dst is odd) padded to one
                // even count, their weights interleaved two by two: w0[t], w0[t + 1], w1[t],
                // w1[t + 1], w0[t + 2], ...; both share the offset
};

// The taps of every result pixel along one axis: result pixel i reads the source pixels
// start[i] .. start[i] + count[i] - 1 with the weights at weights[offset[i]] (laid out as said).
struct Axis {
    int src = 1, dst = 1;
    bool identity = false;
    int maxCount = 0;
    std::vector<int> start, count, offset;
    std::vector<std::int16_t> weights;

    int last(int i) const { return start[i] + count[i] - 1; }
};

// The integer weights of result pixel i (see Resample.h), without the zero weights at either
// end; `first` is the source pixel of the first one.
void PixelWeights(int src, double s, ResampleFilter filter, int i, int& first,
                  std::vector<std::int16_t>& weights) {
    const double radius = filter == ResampleFilter::Triangle ? 1.0 : 3.0;
    const double scale = s < 1 ? s : 1.0;
    const double support = radius / scale;
    const double c = (i + 0.5) / s - 0.5;
    const long long jFirst = (long long)std::floor(c - support);
    const long long jLast = (long long)std::ceil(c + support);
    const int lo = int(std::clamp<long long>(jFirst, 0, src - 1));
    const int hi = int(std::clamp<long long>(jLast, 0, src - 1));
    std::vector<double> w(std::size_t(hi - lo + 1), 0.0);
    for (long long j = jFirst; j <= jLast; ++j) {
        const double x = (double(j) - c) * scale;
        if (std::fabs(x) < radius)
            w[std::size_t(std::clamp<long long>(j, 0, src - 1) - lo)] += Kernel(filter, x);
    }
    double sum = 0;
    for (const double v : w)
        sum += v;
    std::vector<int> iw(w.size(), 0);
    if (sum > 1e-9) {
        for (std::size_t k = 0; k < w.size(); ++k)
            iw[k] = int(std::lround(w[k] / sum * kWeightOne));
    } else {
        // Cannot happen with these kernels; the nearest pixel all the same.
        iw[std::size_t(std::clamp<long long>(std::llround(c), lo, hi) - lo)] = kWeightOne;
    }
    int total = 0;
    std::size_t largest = 0;
    for (std::size_t k = 0; k < iw.size(); ++k) {
        total += iw[k];
        if (iw[k] > iw[largest])
            largest = k;
    }
    iw[largest] += kWeightOne - total;
    // What keeps both passes within 16 and 32 bits (see Resample.h).
    Q_ASSERT(std::accumulate(iw.begin(), iw.end(), 0,
                             [](int sum, int x) { return sum + std::abs(x); }) < 2 * kWeightOne);
    std::size_t from = 0, end = iw.size();
    while (from + 1 < end && iw[from] == 0)
        ++from;
    while (end - 1 > from && iw[end - 1] == 0)
        --end;
    first = lo + int(from);
    weights.assign(iw.begin() + std::ptrdiff_t(from), iw.begin() + std::ptrdiff_t(end));
}

Axis MakeAxis(int src, int dst, ResampleFilter filter, Layout layout) {
    Axis axis;
    axis.src = src;
    axis.dst = dst;
    axis.identity = src == dst;
    axis.start.resize(dst);
    axis.count.resize(dst);
    axis.offset.resize(dst);
    const double s = double(dst) / double(src);
    std::vector<std::vector<std::int16_t>> w(layout == Layout::PairGroups ? 2 : 1);
    for (int i = 0; i < dst; ++i) {
        if (layout != Layout::PairGroups) {
            PixelWeights(src, s, filter, i, axis.start[i], w[0]);
            axis.offset[i] = int(axis.weights.size());
            axis.weights.insert(axis.weights.end(), w[0].begin(), w[0].end());
            if (layout == Layout::Pairs && w[0].size() % 2)
                axis.weights.push_back(0);
            axis.count[i] = int(axis.weights.size()) - axis.offset[i];
        } else if (i % 2 == 0) {
            const int partner = std::min(i + 1, dst - 1);
            PixelWeights(src, s, filter, i, axis.start[i], w[0]);
            PixelWeights(src, s, filter, partner, axis.start[partner], w[1]);
            const std::size_t count = (std::max(w[0].size(), w[1].size()) + 1) / 2 * 2;
            w[0].resize(count, 0);
            w[1].resize(count, 0);
            axis.offset[i] = axis.offset[partner] = int(axis.weights.size());
            axis.count[i] = axis.count[partner] = int(count);
            for (std::size_t t = 0; t < count; t += 2)
                axis.weights.insert(axis.weights.end(),
                                    {w[0][t], w[0][t + 1], w[1][t], w[1][t + 1]});
        }
        axis.maxCount = std::max(axis.maxCount, axis.count[i]);
    }
    return axis;
}

// ---------------------------------------------------------------------------------------------
// Inner loops. `n` counts channel values (4 per pixel).

// acc_k[i] += w0_k * a[i] + w1_k * b[i], for every sum k; weightPairs[k] holds w0_k in its low
// and w1_k in its high 16 bits.
using AccumulateFn = void (*)(std::int32_t* const* sums, const std::uint32_t* weightPairs,
                              int nSums, const std::uint8_t* a, const std::uint8_t* b, int n);
// The same for four rows: acc_k[i] += (pairsAB[k] on a, b) + (pairsCD[k] on c, d). Taking four
// rows at a time halves the traffic to the sums, which is what limits the vertical pass.
using Accumulate4Fn = void (*)(std::int32_t* const* sums, const std::uint32_t* pairsAB,
                               const std::uint32_t* pairsCD, int nSums, const std::uint8_t* a,
                               const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d,
                               int n);

// Four rows as two pairs; the integer sums come out the same in any order.
template <AccumulateFn accumulate>
void AccumulateByPairs(std::int32_t* const* sums, const std::uint32_t* pairsAB,
                       const std::uint32_t* pairsCD, int nSums, const std::uint8_t* a,
                       const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d, int n) {
    accumulate(sums, pairsAB, nSums, a, b, n);
    accumulate(sums, pairsCD, nSums, c, d, n);
}
// The horizontal pass of one row: `values` are the 16-bit intermediate values (4 per pixel,
// one zero pixel after the last), `pairs` the same rearranged (see MakePairs; null for the
// plain loops).
using HorizontalFn = void (*)(const Axis& axis, const std::int16_t* values,
                              const std::int16_t* pairs, Color32* out, Color32 alphaOr);
// Pass 1's rounding: values[i] = (sums[i] + 128) >> 8.
using NarrowFn = void (*)(const std::int32_t* sums, std::int16_t* values, int n);

inline std::int16_t WeightLow(std::uint32_t pair) { return std::int16_t(pair & 0xFFFF); }
inline std::int16_t WeightHigh(std::uint32_t pair) { return std::int16_t(pair >> 16); }

inline std::uint8_t ClampByte(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

void AccumulatePlain(std::int32_t* const* sums, const std::uint32_t* weightPairs, int nSums,
                     const std::uint8_t* a, const std::uint8_t* b, int n) {
    for (int k = 0; k < nSums; ++k) {
        const std::int32_t w0 = WeightLow(weightPairs[k]), w1 = WeightHigh(weightPairs[k]);
        std::int32_t* acc = sums[k];
        for (int i = 0; i < n; ++i)
            acc[i] += w0 * a[i] + w1 * b[i];
    }
}

#if QUILL_RESAMPLE_SSE2 || QUILL_RESAMPLE_AVX2
// Values i..n-1 that the vector loops leave, by the plain loop.
void AccumulateTail(std::int32_t* const* sums, const std::uint32_t* weightPairs, int nSums,
                    const std::uint8_t* a, const std::uint8_t* b, int i, int n) {
    if (i >= n)
        return;
    std::int32_t* rest[64];
    for (int k0 = 0; k0 < nSums; k0 += 64) {
        const int m = std::min(64, nSums - k0);
        for (int k = 0; k < m; ++k)
            rest[k] = sums[k0 + k] + i;
        AccumulatePlain(rest, weightPairs + k0, m, a + i, b + i, n - i);
    }
}
#endif

void NarrowPlain(const std::int32_t* sums, std::int16_t* values, int n) {
    for (int i = 0; i < n; ++i)
        values[i] = std::int16_t((sums[i] + kVerticalHalf) >> kVerticalShift);
}

void HorizontalPlain(const Axis& axis, const std::int16_t* values, const std::int16_t*,
                     Color32* out, Color32 alphaOr) {
    for (int x = 0; x < axis.dst; ++x) {
        const std::int16_t* w = axis.weights.data() + axis.offset[x];
        const std::int16_t* p = values + std::size_t(axis.start[x]) * 4;
        std::int32_t acc[4] = {kHorizontalHalf, kHorizontalHalf, kHorizontalHalf, kHorizontalHalf};
        for (int t = 0; t < axis.count[x]; ++t, p += 4)
            for (int c = 0; c < 4; ++c)
                acc[c] += w[t] * p[c];
        std::uint8_t bytes[4];
        for (int c = 0; c < 4; ++c)
            bytes[c] = ClampByte(acc[c] >> kHorizontalShift);
        Color32 pixel;
        std::memcpy(&pixel, bytes, 4);
        out[x] = pixel | alphaOr;
    }
}

#if QUILL_RESAMPLE_SSE2

void AccumulateSse2(std::int32_t* const* sums, const std::uint32_t* weightPairs, int nSums,
                    const std::uint8_t* a, const std::uint8_t* b, int n) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        // 16-bit (a, b) pairs: one multiply-add gives w0 * a + w1 * b in 32 bits.
        const __m128i lo = _mm_unpacklo_epi8(va, vb), hi = _mm_unpackhi_epi8(va, vb);
        const __m128i p0 = _mm_unpacklo_epi8(lo, zero), p1 = _mm_unpackhi_epi8(lo, zero);
        const __m128i p2 = _mm_unpacklo_epi8(hi, zero), p3 = _mm_unpackhi_epi8(hi, zero);
        for (int k = 0; k < nSums; ++k) {
            const __m128i w = _mm_set1_epi32(int(weightPairs[k]));
            __m128i* acc = reinterpret_cast<__m128i*>(sums[k] + i);
            _mm_storeu_si128(acc + 0,
                             _mm_add_epi32(_mm_loadu_si128(acc + 0), _mm_madd_epi16(p0, w)));
            _mm_storeu_si128(acc + 1,
                             _mm_add_epi32(_mm_loadu_si128(acc + 1), _mm_madd_epi16(p1, w)));
            _mm_storeu_si128(acc + 2,
                             _mm_add_epi32(_mm_loadu_si128(acc + 2), _mm_madd_epi16(p2, w)));
            _mm_storeu_si128(acc + 3,
                             _mm_add_epi32(_mm_loadu_si128(acc + 3), _mm_madd_epi16(p3, w)));
        }
    }
    AccumulateTail(sums, weightPairs, nSums, a, b, i, n);
}

void NarrowSse2(const std::int32_t* sums, std::int16_t* values, int n) {
    const __m128i half = _mm_set1_epi32(kVerticalHalf);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i + 4));
        // The values fit 16 bits (see Resample.h), so the saturating pack changes none.
        const __m128i v = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(s0, half), kVerticalShift),
                                          _mm_srai_epi32(_mm_add_epi32(s1, half), kVerticalShift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + i), v);
    }
    NarrowPlain(sums + i, values + i, n - i);
}

// pairs[8p .. 8p+7] = channel 0 of pixels p and p+1, channel 1 of both, and so on: one load and
// one multiply-add then take two taps of all four channels.
void MakePairs(const std::int16_t* values, std::int16_t* pairs, int width) {
    for (int p = 0; p < width; ++p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 4 * p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * p),
                         _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)));
    }
}

void HorizontalSse2(const Axis& axis, const std::int16_t*, const std::int16_t* pairs, Color32* out,
                    Color32 alphaOr) {
    const __m128i half = _mm_set1_epi32(kHorizontalHalf);
    for (int x = 0; x < axis.dst; ++x) {
        const std::int16_t* w = axis.weights.data() + axis.offset[x];
        const __m128i* p = reinterpret_cast<const __m128i*>(pairs + std::size_t(axis.start[x]) * 8);
        __m128i acc = half;
        const int count = axis.count[x];
        for (int t = 0; t < count; t += 2) {
            std::int32_t wp;
            std::memcpy(&wp, w + t, 4);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_loadu_si128(p + t), _mm_set1_epi32(wp)));
        }
        const __m128i shifted = _mm_srai_epi32(acc, kHorizontalShift);
        const __m128i v = _mm_packs_epi32(shifted, shifted); // then clamped to 0..255:
        out[x] = Color32(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) | alphaOr;
    }
}

#else

void MakePairs(const std::int16_t*, std::int16_t*, int) {} // only the vector loops read pairs

#endif // QUILL_RESAMPLE_SSE2

#if QUILL_RESAMPLE_AVX2

// Values i..i+31 of rows a and b as 16-bit (a, b) pairs, so that one multiply-add takes
// w0 * a + w1 * b: interleaved in 128 bits, then widened, the 32-bit lanes stay in the values'
// order.
__attribute__((target("avx2"), always_inline)) inline void WidenPairs(const std::uint8_t* a,
                                                                      const std::uint8_t* b,
                                                                      __m256i& p0, __m256i& p1,
                                                                      __m256i& p2, __m256i& p3) {
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
    p0 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi8(a0, b0));
    p1 = _mm256_cvtepu8_epi16(_mm_unpackhi_epi8(a0, b0));
    p2 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi8(a1, b1));
    p3 = _mm256_cvtepu8_epi16(_mm_unpackhi_epi8(a1, b1));
}

// acc += p * w; and acc += p * wp + q * wq (multiply-adds of 16-bit pairs).
__attribute__((target("avx2"), always_inline)) inline void AddPair(__m256i* acc, __m256i p,
                                                                   __m256i w) {
    _mm256_storeu_si256(acc, _mm256_add_epi32(_mm256_loadu_si256(acc), _mm256_madd_epi16(p, w)));
}
__attribute__((target("avx2"), always_inline)) inline void
AddPairs(__m256i* acc, __m256i p, __m256i wp, __m256i q, __m256i wq) {
    const __m256i both = _mm256_add_epi32(_mm256_madd_epi16(p, wp), _mm256_madd_epi16(q, wq));
    _mm256_storeu_si256(acc, _mm256_add_epi32(_mm256_loadu_si256(acc), both));
}

__attribute__((target("avx2"))) void AccumulateAvx2(std::int32_t* const* sums,
                                                    const std::uint32_t* weightPairs, int nSums,
                                                    const std::uint8_t* a, const std::uint8_t* b,
                                                    int n) {
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i p0, p1, p2, p3;
        WidenPairs(a + i, b + i, p0, p1, p2, p3);
        for (int k = 0; k < nSums; ++k) {
            const __m256i w = _mm256_set1_epi32(int(weightPairs[k]));
            __m256i* acc = reinterpret_cast<__m256i*>(sums[k] + i);
            AddPair(acc + 0, p0, w);
            AddPair(acc + 1, p1, w);
            AddPair(acc + 2, p2, w);
            AddPair(acc + 3, p3, w);
        }
    }
    AccumulateTail(sums, weightPairs, nSums, a, b, i, n);
}

__attribute__((target("avx2"))) void
Accumulate4Avx2(std::int32_t* const* sums, const std::uint32_t* pairsAB,
                const std::uint32_t* pairsCD, int nSums, const std::uint8_t* a,
                const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d, int n) {
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i p0, p1, p2, p3, q0, q1, q2, q3;
        WidenPairs(a + i, b + i, p0, p1, p2, p3);
        WidenPairs(c + i, d + i, q0, q1, q2, q3);
        for (int k = 0; k < nSums; ++k) {
            const __m256i wp = _mm256_set1_epi32(int(pairsAB[k]));
            const __m256i wq = _mm256_set1_epi32(int(pairsCD[k]));
            __m256i* acc = reinterpret_cast<__m256i*>(sums[k] + i);
            AddPairs(acc + 0, p0, wp, q0, wq);
            AddPairs(acc + 1, p1, wp, q1, wq);
            AddPairs(acc + 2, p2, wp, q2, wq);
            AddPairs(acc + 3, p3, wp, q3, wq);
        }
    }
    AccumulateTail(sums, pairsAB, nSums, a, b, i, n);
    AccumulateTail(sums, pairsCD, nSums, c, d, i, n);
}

// Two result pixels at a time, one in each 128-bit half (Layout::PairGroups).
__attribute__((target("avx2"))) void HorizontalAvx2(const Axis& axis, const std::int16_t*,
                                                    const std::int16_t* pairs, Color32* out,
                                                    Color32 alphaOr) {
    const __m256i half = _mm256_set1_epi32(kHorizontalHalf);
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m128i alpha = _mm_set1_epi32(int(alphaOr));
    for (int x = 0; x < axis.dst; x += 2) {
        const int partner = std::min(x + 1, axis.dst - 1);
        const std::int16_t* w = axis.weights.data() + axis.offset[x];
        const __m128i* p0 =
            reinterpret_cast<const __m128i*>(pairs + std::size_t(axis.start[x]) * 8);
        const __m128i* p1 =
            reinterpret_cast<const __m128i*>(pairs + std::size_t(axis.start[partner]) * 8);
        __m256i acc = half;
        const int count = axis.count[x];
        for (int t = 0; t < count; t += 2, w += 4) {
            const __m256i v = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(p0 + t)), _mm_loadu_si128(p1 + t), 1);
            // w0[t], w0[t + 1] to every 32-bit lane of the low half, w1's to the high half.
            const __m256i wv = _mm256_permutevar8x32_epi32(
                _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w))),
                spread);
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(v, wv));
        }
        const __m256i shifted = _mm256_srai_epi32(acc, kHorizontalShift);
        const __m128i words =
            _mm_packs_epi32(_mm256_castsi256_si128(shifted), _mm256_extracti128_si256(shifted, 1));
        const __m128i bytes = _mm_or_si128(_mm_packus_epi16(words, words), alpha);
        if (x + 1 < axis.dst)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), bytes);
        else
            out[x] = Color32(_mm_cvtsi128_si32(bytes));
    }
}

#endif // QUILL_RESAMPLE_AVX2

std::atomic<ResampleLoops> gLoops{ResampleLoops::Widest};

struct Loops {
    AccumulateFn accumulate = AccumulatePlain;
    Accumulate4Fn accumulate4 = AccumulateByPairs<AccumulatePlain>;
    NarrowFn narrow = NarrowPlain;
    HorizontalFn horizontal = HorizontalPlain;
    bool pairs = false; // the horizontal loop reads MakePairs' layout
    Layout layout = Layout::Single;
};

Loops ChooseLoops() {
    Loops loops;
    const ResampleLoops wanted = gLoops.load(std::memory_order_relaxed);
    if (wanted == ResampleLoops::Plain)
        return loops;
#if QUILL_RESAMPLE_SSE2
    loops.accumulate = AccumulateSse2;
    loops.accumulate4 = AccumulateByPairs<AccumulateSse2>;
    loops.narrow = NarrowSse2;
    loops.horizontal = HorizontalSse2;
    loops.pairs = true;
    loops.layout = Layout::Pairs;
#if QUILL_RESAMPLE_AVX2
    if (wanted == ResampleLoops::Widest && __builtin_cpu_supports("avx2")) {
        loops.accumulate = AccumulateAvx2;
        loops.accumulate4 = Accumulate4Avx2;
        loops.horizontal = HorizontalAvx2;
        loops.layout = Layout::PairGroups;
    }
#endif
#endif
    return loops;
}

} // namespace

void SetResampleLoops(ResampleLoops loops) { gLoops.store(loops, std::memory_order_relaxed); }

// ---------------------------------------------------------------------------------------------
// The row resampler

namespace {

// What RowResampler does; ResampleImage uses it directly to write the result rows in place.
class Resampler {
  public:
    // `target`, when given, names where result row y is to be written; otherwise the rows are
    // made in a buffer of this object. `sink`, when given, is called for each row once written.
    Resampler(int srcW, int srcH, int dstW, int dstH, ResampleFilter filter, bool opaque,
              RowResampler::RowSink sink, std::function<Color32*(int y)> target);
    void pushRows(const std::uint8_t* first, qsizetype stride, int count);
    int rowsIn() const { return nextIn; }
    int rowsOut() const { return v.identity ? nextIn : nextOut; }

  private:
    int srcW = 1, srcH = 1, dstW = 1, dstH = 1;
    int n = 4;           // channel values in a source row
    Color32 alphaOr = 0; // 0xFF000000 for an opaque result
    RowResampler::RowSink sink;
    std::function<Color32*(int y)> target;
    Loops loops;
    Axis h, v;
    // Per result row: the first source row from which on it (or a row after it) is open, and
    // the source row after which it (and every row before it) is complete. Both never decrease.
    std::vector<int> openFrom, readyAt;
    int ring = 1;                     // result rows open at most at one time
    std::vector<std::int32_t> sums;   // ring rows of vertical sums; row i uses slot i % ring
    std::size_t sumsStride = 0;       // n rounded up, plus one cache line: see the constructor
    std::vector<std::int16_t> values; // one row of pass-1 values, plus a zero pixel
    std::vector<std::int16_t> pairs;  // the same in MakePairs' layout, plus zero entries
    std::vector<Color32> out;         // the result row when there is no target
    std::vector<std::uint8_t> held;   // a source row waiting for the next one
    bool holding = false;
    bool gather = false;                 // result rows gathered from kept source rows (see above)
    int keep = 1;                        // source rows kept when gathering
    std::vector<std::uint8_t> kept;      // the last `keep` source rows; row y in slot y % keep
    int nextIn = 0;                      // the next source row to come
    int added = -1;                      // the last source row added into the sums
    int nextOut = 0;                     // the next result row to hand out
    std::vector<std::int32_t*> callSums; // scratch for one accumulate call
    std::vector<std::uint32_t> callWeights, callWeightsCD;

    std::int32_t* slot(int row) { return sums.data() + std::size_t(row % ring) * sumsStride; }
    const std::uint8_t* keptRow(int y) const {
        return kept.data() + std::size_t(y % keep) * std::size_t(n);
    }

    std::int16_t weight(int row, int y) const {
        const int k = y - v.start[row];
        return k >= 0 && k < v.count[row] ? v.weights[std::size_t(v.offset[row] + k)] : 0;
    }

    Color32* rowOut(int y) { return target ? target(y) : out.data(); }
    void handTo(int y, const Color32* row) {
        if (sink)
            sink(y, row);
    }

    // Whether adding source row y would complete a result row.
    bool completes(int y) const { return nextOut < dstH && readyAt[nextOut] <= y; }
    void add(int y0, const std::uint8_t* a, const std::uint8_t* b);
    void add4(int y0, const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c,
              const std::uint8_t* d);
    void gatherRow(int i);
    void finishValues(int y);
    void handOut();
    void passThrough(int y, const std::uint8_t* row);
};

Resampler::Resampler(int srcW_, int srcH_, int dstW_, int dstH_, ResampleFilter filter, bool opaque,
                     RowResampler::RowSink sink_, std::function<Color32*(int y)> target_)
    : srcW(std::max(1, srcW_)), srcH(std::max(1, srcH_)), dstW(std::max(1, dstW_)),
      dstH(std::max(1, dstH_)), n(4 * srcW), alphaOr(opaque ? 0xFF000000u : 0u),
      sink(std::move(sink_)), target(std::move(target_)), loops(ChooseLoops()) {
    h = MakeAxis(srcW, dstW, filter, loops.layout);
    v = MakeAxis(srcH, dstH, filter, Layout::Single);
    if (!target)
        out.resize(std::size_t(dstW));
    if (!h.identity) {
        values.assign(std::size_t(n) + 4, 0);
        if (loops.pairs)
            pairs.assign((std::size_t(srcW) + std::size_t(h.maxCount)) * 8, 0);
    }
    if (v.identity)
        return;
    openFrom.resize(std::size_t(dstH));
    readyAt.resize(std::size_t(dstH));
    int ready = 0;
    for (int i = 0; i < dstH; ++i)
        readyAt[std::size_t(i)] = ready = std::max(ready, v.last(i));
    int open = srcH;
    for (int i = dstH - 1; i >= 0; --i)
        openFrom[std::size_t(i)] = open = std::min(open, v.start[i]);
    // While source row y is added, the open rows are those from the first not complete before y
    // to the last open from y on.
    int first = 0, last = -1;
    for (int y = 0; y < srcH; ++y) {
        while (first < dstH && readyAt[std::size_t(first)] < y)
            ++first;
        while (last + 1 < dstH && openFrom[std::size_t(last + 1)] <= y)
            ++last;
        ring = std::max(ring, last - first + 1);
    }
    // Enlarging, a result row needs a few source rows, but many result rows are open at once
    // (a picture a few rows tall made thousands of rows tall would have them all open). Then
    // the last source rows are kept instead, and each result row is gathered from them when it
    // is due: the same sums, added in another order.
    for (int i = 0; i < dstH; ++i)
        keep = std::max(keep, readyAt[std::size_t(i)] - v.start[i] + 1);
    if (keep < ring) {
        gather = true;
        ring = 1;
        kept.resize(std::size_t(keep) * std::size_t(n));
    }
    // Rows of sums a multiple of 4 KiB apart would fall into the same cache sets, and the
    // processor would take a load from one row for a store to the other: keep them a cache
    // line off that.
    sumsStride = (std::size_t(n) + 15) / 16 * 16;
    if (sumsStride % 1024 == 0)
        sumsStride += 16;
    sums.assign(std::size_t(ring) * sumsStride, 0);
    if (!gather)
        held.resize(std::size_t(n));
}

// Sums result row i (whose source rows are all kept) into its slot.
void Resampler::gatherRow(int i) {
    std::int32_t* row[1] = {slot(i)};
    const std::int16_t* w = v.weights.data() + v.offset[i];
    const auto source = [&](int t) { return keptRow(v.start[i] + t); };
    const auto pair = [&](int t, int u) {
        return std::uint32_t(std::uint16_t(w[t])) |
               (u < v.count[i] ? std::uint32_t(std::uint16_t(w[u])) << 16 : 0u);
    };
    int t = 0;
    for (; t + 4 <= v.count[i]; t += 4) {
        const std::uint32_t ab = pair(t, t + 1), cd = pair(t + 2, t + 3);
        loops.accumulate4(row, &ab, &cd, 1, source(t), source(t + 1), source(t + 2), source(t + 3),
                          n);
    }
    for (; t < v.count[i]; t += 2) {
        const std::uint32_t ab = pair(t, t + 1);
        loops.accumulate(row, &ab, 1, source(t), source(std::min(t + 1, v.count[i] - 1)), n);
    }
}

// Adds source row y0 (and y0 + 1 = row b, when given) into the open result rows.
void Resampler::add(int y0, const std::uint8_t* a, const std::uint8_t* b) {
    const int y1 = b ? y0 + 1 : y0;
    callSums.clear();
    callWeights.clear();
    for (int i = nextOut; i < dstH && openFrom[std::size_t(i)] <= y1; ++i) {
        const std::uint16_t w0 = std::uint16_t(weight(i, y0));
        const std::uint16_t w1 = b ? std::uint16_t(weight(i, y1)) : 0;
        if (w0 || w1) {
            callSums.push_back(slot(i));
            callWeights.push_back(std::uint32_t(w0) | (std::uint32_t(w1) << 16));
        }
    }
    if (!callSums.empty())
        loops.accumulate(callSums.data(), callWeights.data(), int(callSums.size()), a, b ? b : a,
                         n);
    added = y1;
}

// Adds source rows y0 .. y0 + 3 into the open result rows.
void Resampler::add4(int y0, const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c,
                     const std::uint8_t* d) {
    callSums.clear();
    callWeights.clear();
    callWeightsCD.clear();
    const auto pair = [](int w0, int w1) {
        return std::uint32_t(std::uint16_t(w0)) | (std::uint32_t(std::uint16_t(w1)) << 16);
    };
    for (int i = nextOut; i < dstH && openFrom[std::size_t(i)] <= y0 + 3; ++i) {
        const std::uint32_t ab = pair(weight(i, y0), weight(i, y0 + 1));
        const std::uint32_t cd = pair(weight(i, y0 + 2), weight(i, y0 + 3));
        if (ab || cd) {
            callSums.push_back(slot(i));
            callWeights.push_back(ab);
            callWeightsCD.push_back(cd);
        }
    }
    if (!callSums.empty())
        loops.accumulate4(callSums.data(), callWeights.data(), callWeightsCD.data(),
                          int(callSums.size()), a, b, c, d, n);
    added = y0 + 3;
}

// The horizontal pass of `values` into result row y.
void Resampler::finishValues(int y) {
    if (loops.pairs)
        MakePairs(values.data(), pairs.data(), srcW);
    Color32* row = rowOut(y);
    loops.horizontal(h, values.data(), pairs.data(), row, alphaOr);
    handTo(y, row);
}

// Hands out every result row that the rows added so far complete.
void Resampler::handOut() {
    while (nextOut < dstH && readyAt[std::size_t(nextOut)] <= added) {
        if (gather)
            gatherRow(nextOut);
        std::int32_t* s = slot(nextOut);
        if (h.identity) {
            // (((s + 128) >> 8) + 32) >> 6: what one weight of 16384 would give.
            Color32* row = rowOut(nextOut);
            auto* bytes = reinterpret_cast<std::uint8_t*>(row);
            for (int i = 0; i < n; ++i)
                bytes[i] = ClampByte((((s[i] + kVerticalHalf) >> kVerticalShift) + 32) >> 6);
            for (int x = 0; x < dstW; ++x)
                row[x] |= alphaOr;
            handTo(nextOut, row);
        } else {
            loops.narrow(s, values.data(), n);
            finishValues(nextOut);
        }
        std::fill_n(s, n, 0);
        ++nextOut;
    }
}

// A source row when the heights agree: it is result row y but for the horizontal pass.
void Resampler::passThrough(int y, const std::uint8_t* row) {
    if (h.identity) {
        Color32* to = rowOut(y);
        std::memcpy(to, row, std::size_t(n));
        for (int x = 0; x < dstW; ++x)
            to[x] |= alphaOr;
        handTo(y, to);
        return;
    }
    // 16384 * byte, narrowed: byte * 64.
    for (int i = 0; i < n; ++i)
        values[std::size_t(i)] = std::int16_t(row[i] << 6);
    finishValues(y);
}

void Resampler::pushRows(const std::uint8_t* first, qsizetype stride, int count) {
    for (int r = 0; r < count && nextIn < srcH;) {
        const std::uint8_t* row = first + stride * r;
        if (v.identity) {
            passThrough(nextIn++, row);
            ++r;
            continue;
        }
        if (nextOut >= dstH) { // everything handed out: the rest reads nothing
            ++nextIn;
            ++r;
            continue;
        }
        if (gather) {
            std::memcpy(kept.data() + std::size_t(nextIn % keep) * std::size_t(n), row,
                        std::size_t(n));
            added = nextIn++;
            ++r;
        } else if (holding) {
            add(nextIn - 1, held.data(), row);
            holding = false;
            ++nextIn;
            ++r;
        } else if (completes(nextIn)) {
            add(nextIn++, row, nullptr);
            ++r;
        } else if (r + 3 < count && !completes(nextIn + 2)) {
            // None of the first three completes a result row: all four go in at once.
            add4(nextIn, row, row + stride, row + 2 * stride, row + 3 * stride);
            nextIn += 4;
            r += 4;
        } else if (r + 1 < count) {
            add(nextIn, row, first + stride * (r + 1));
            nextIn += 2;
            r += 2;
        } else {
            // Kept for the next call, so that it can be added together with the next row.
            std::memcpy(held.data(), row, std::size_t(n));
            holding = true;
            ++nextIn;
            ++r;
            continue;
        }
        handOut();
    }
}

} // namespace

struct RowResampler::State : Resampler {
    using Resampler::Resampler;
};

RowResampler::RowResampler(int srcW, int srcH, int dstW, int dstH, ResampleFilter filter,
                           bool opaque, RowSink sink)
    : d_(std::make_unique<State>(srcW, srcH, dstW, dstH, filter, opaque, std::move(sink),
                                 nullptr)) {}

RowResampler::~RowResampler() = default;

void RowResampler::pushRow(const Color32* row) {
    d_->pushRows(reinterpret_cast<const std::uint8_t*>(row), 0, 1);
}

void RowResampler::pushRows(const uchar* first, qsizetype stride, int count) {
    d_->pushRows(first, stride, count);
}

int RowResampler::rowsIn() const { return d_->rowsIn(); }

int RowResampler::rowsOut() const { return d_->rowsOut(); }

// ---------------------------------------------------------------------------------------------
// Whole pictures

QImage ResampleImage(const QImage& source, int newWidth, int newHeight, ResampleFilter filter,
                     const std::atomic<bool>* keepRunning) {
    newWidth = std::max(1, newWidth);
    newHeight = std::max(1, newHeight);
    if (source.isNull())
        return {};
    if (source.width() == newWidth && source.height() == newHeight)
        return source.convertToFormat(QImage::Format_ARGB32);
    // RGB32 keeps 255 in the alpha byte: read as it is, without a copy.
    const bool asIs =
        source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32;
    const QImage src = asIs ? source : source.convertToFormat(QImage::Format_ARGB32);
    if (src.isNull())
        return {};
    QImage dst(newWidth, newHeight, QImage::Format_ARGB32);
    if (dst.isNull())
        return {};
    // Written once, row by row: a large result is advised for huge pages before the first row.
    AdviseHugePages(dst.bits(), std::size_t(dst.sizeInBytes()));
    SetScreenResolution(dst);
    // A picture whose alphas are all 255 gets alphas of exactly 255 anyway (the weights of every
    // pixel sum to exactly 16384), so only a format without alpha needs to say so.
    const bool opaque = !source.hasAlphaChannel();
    uchar* bits = dst.bits(); // detached once here, not per row
    const qsizetype stride = dst.bytesPerLine();
    Resampler resampler(
        src.width(), src.height(), newWidth, newHeight, filter, opaque, nullptr,
        [bits, stride](int y) { return reinterpret_cast<Color32*>(bits + stride * y); });
    if (!keepRunning) {
        resampler.pushRows(src.constBits(), src.bytesPerLine(), src.height());
        return dst;
    }
    // Pushing rows a band at a time gives the same rows as pushing them all at once.
    constexpr int kBand = 16;
    for (int y = 0; y < src.height() && *keepRunning; y += kBand)
        resampler.pushRows(src.constScanLine(y), src.bytesPerLine(),
                           std::min(kBand, src.height() - y));
    return dst;
}

void ResampleBitmap32(Raster& raster, int newWidth, int newHeight,
                      const std::atomic<bool>* keepRunning) {
    GlyphFont keep = raster.font;
    raster.setImage(
        ResampleImage(raster.image(), newWidth, newHeight, ResampleFilter::Lanczos3, keepRunning));
    raster.font = keep;
}

void ResampleBitmap(QImage& picture, int newWidth, int newHeight) {
    QImage out = ResampleImage(picture, newWidth, newHeight, ResampleFilter::Lanczos3);
    picture = out.convertToFormat(QImage::Format_RGB32);
}

} // namespace quill
