#include "raster/GlyphBlit.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

namespace {

Color32 blendOne(Color32 d, unsigned a, Color32 colour) {
    const unsigned ia = 255 - a;
    const unsigned r = (unsigned(RedOf32(colour)) * a + unsigned(RedOf32(d)) * ia + 127) / 255;
    const unsigned g = (unsigned(GreenOf32(colour)) * a + unsigned(GreenOf32(d)) * ia + 127) / 255;
    const unsigned b = (unsigned(BlueOf32(colour)) * a + unsigned(BlueOf32(d)) * ia + 127) / 255;
    const unsigned al = a + (unsigned(AlphaOf32(d)) * ia + 127) / 255;
    return Color32(al) << 24 | Color32(r) << 16 | Color32(g) << 8 | Color32(b);
}

#if defined(__SSE2__)
// Two pixels' channels in 16-bit lanes: (s x a + d x (255 - a) + 127) / 255, the division done
// as (x + 1 + (x >> 8)) >> 8, which is exact for every x up to 65534 (here at most 65152).
__m128i blendLanes(__m128i d, __m128i s, __m128i a) {
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia));
    x = _mm_add_epi16(x, _mm_set1_epi16(127));
    x = _mm_add_epi16(x, _mm_add_epi16(_mm_srli_epi16(x, 8), _mm_set1_epi16(1)));
    return _mm_srli_epi16(x, 8);
}
#endif

} // namespace

void BlendCoverage(Color32* dst, const std::uint8_t* coverage, int count, Color32 colour) {
    int i = 0;
#if defined(__SSE2__)
    // The colour with alpha 255 makes the alpha channel's formula the same as the others'.
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour | 0xFF000000u)), zero);
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0)
            continue; // the common case at a glyph's edges: nothing to do
        // Each coverage byte spread over its pixel's four channels.
        __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero); // a0 a1 a2 a3 (16-bit)
        a = _mm_unpacklo_epi16(a, a);                                      // a0 a0 a1 a1 ...
        const __m128i aLo = _mm_unpacklo_epi32(a, a);                      // a0 x4, a1 x4
        const __m128i aHi = _mm_unpackhi_epi32(a, a);                      // a2 x4, a3 x4
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = blendLanes(_mm_unpacklo_epi8(d, zero), s, aLo);
        const __m128i hi = blendLanes(_mm_unpackhi_epi8(d, zero), s, aHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i)
        if (const unsigned a = coverage[i])
            dst[i] = blendOne(dst[i], a, colour);
}

void StampCoverage(Color32* dst, const std::uint8_t* coverage, int count, Color32 colour) {
    const Color32 opaque = colour | 0xFF000000u;
    for (int i = 0; i < count; ++i)
        dst[i] = coverage[i] ? opaque : dst[i];
}

} // namespace quill
