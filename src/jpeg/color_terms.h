// The three colour terms of eight chroma samples computed on SSE2 vectors
// instead of read from tables, which for green would be a 128 KB table that
// small pictures touch all over (the tests keep the tables as the reference).
#pragma once

#include <cstdint>
#include <emmintrin.h>

struct ColorTerms {
    __m128i blue, green, red; // eight signed 16-bit terms each
};

namespace colourtermsdetail {

// Lanes 0 to 3 (high: 4 to 7) of eight 16-bit values as floats.
inline __m128 toFloat(__m128i values, bool high) {
    const __m128i doubled =
        high ? _mm_unpackhi_epi16(values, values) : _mm_unpacklo_epi16(values, values);
    return _mm_cvtepi32_ps(_mm_srai_epi32(doubled, 16));
}

// trunc(n / d) of four integers n held exactly as floats: the division is
// rounded correctly, and a quotient that is not a whole number lies at least
// 1 / d from one, more than half a float step at magnitudes below 256 for
// the divisors used here (1000 and 50000), so rounding never reaches the
// next whole number and truncation gives what integer division gives.
inline __m128i truncatedQuotient(__m128 n, float d) {
    return _mm_cvttps_epi32(_mm_div_ps(n, _mm_set1_ps(d)));
}

} // namespace colourtermsdetail

// The blue terms of eight chroma differences b = cb - 128, lanes 0 to 3 or
// 4 to 7: trunc(1.772 b), as 1772 b / 1000, exact in single precision.
inline __m128i blueTermHalf(__m128i b, bool high) {
    using namespace colourtermsdetail;
    return truncatedQuotient(_mm_mul_ps(toFloat(b, high), _mm_set1_ps(1772.0f)), 1000.0f);
}

// Eight chroma samples less 128, as signed 16-bit values.
inline __m128i centredChroma(const std::uint8_t* samples) {
    return _mm_sub_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples)),
                          _mm_setzero_si128()),
        _mm_set1_epi16(128));
}

// The blue terms alone, for cb[0..7].
inline __m128i blueTerms(const std::uint8_t* cb) {
    const __m128i b = centredChroma(cb);
    return _mm_packs_epi32(blueTermHalf(b, false), blueTermHalf(b, true));
}

// The terms the tables hold for cb[0..7] and cr[0..7]: trunc(1.772 b),
// trunc(-0.34414 b - 0.71414 r) and trunc(1.402 r) for b = cb - 128 and
// r = cr - 128, as integer fractions whose products stay below 2^24, so
// exact in single precision.
inline ColorTerms colourTerms(const std::uint8_t* cb, const std::uint8_t* cr) {
    using namespace colourtermsdetail;
    const __m128i b = centredChroma(cb);
    const __m128i r = centredChroma(cr);
    __m128i blue[2], green[2], red[2];
    for (int half = 0; half < 2; ++half) {
        const __m128 bf = toFloat(b, half == 1);
        const __m128 rf = toFloat(r, half == 1);
        blue[half] = blueTermHalf(b, half == 1);
        red[half] = truncatedQuotient(_mm_mul_ps(rf, _mm_set1_ps(1402.0f)), 1000.0f);
        green[half] = truncatedQuotient(_mm_sub_ps(_mm_mul_ps(bf, _mm_set1_ps(-17207.0f)),
                                                   _mm_mul_ps(rf, _mm_set1_ps(35707.0f))),
                                        50000.0f);
    }
    return {_mm_packs_epi32(blue[0], blue[1]), _mm_packs_epi32(green[0], green[1]),
            _mm_packs_epi32(red[0], red[1])};
}
