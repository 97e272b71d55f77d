// Four pixels at a time with SSE2: the same byte arithmetic as pixel_math.h,
// for the stage kinds whose result depends only on the source, destination
// and parameter. Every lane computes exactly what the scalar stage computes.
#pragma once

// Every target has SSE2 (x86-64, and the i686 build is made with -msse2), so
// the run loops, the text rows and the knob's layers have no scalar build to
// fall back on.
#if !defined(__SSE2__)
#error "the drawing code needs SSE2 (x86-64, or i686 built with -msse2)"
#endif

#include <emmintrin.h>

#include <cstdint>

#include "draw/canvas.h"
#include "draw/pixel_math.h"

namespace pixel_simd {

// Parameters of a stage, widened once per run.
struct Params {
    __m128i weight; // OpBlend: 256 - opacity in every 16-bit lane
    __m128i bias;   // the biased kinds: their narrowed bias (doubled for OpAddBiasedDouble)
    __m128i key;    // OpColorKey
};

// The kinds the list gives a vector loop; each needs its branch in kernel().
template <PixelOpKind K> constexpr bool hasKernel() {
    return pixel_ops::colorRunLoop(K) == RunVector || pixel_ops::sourceRunLoop(K) == RunVector;
}

template <PixelOpKind K> Params makeParams(std::uint32_t p) {
    Params out{_mm_setzero_si128(), _mm_setzero_si128(), _mm_set1_epi32(static_cast<int>(p))};
    if constexpr (K == OpBlend) {
        out.weight = _mm_set1_epi16(static_cast<short>(256 - static_cast<int>(p & 0xFFu)));
    } else if constexpr (K == OpAddBiased) {
        out.bias = _mm_set1_epi16(static_cast<short>(pixel_math::biasForAdd(p)));
    } else if constexpr (K == OpSubtractBiased) {
        out.bias = _mm_set1_epi16(static_cast<short>(pixel_math::biasForSubtract(p)));
    } else if constexpr (K == OpAddBiasedDouble) {
        out.bias = _mm_set1_epi16(static_cast<short>(2 * pixel_math::biasForDouble(p)));
    }
    return out;
}

inline __m128i low16(__m128i v) {
    return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}
inline __m128i high16(__m128i v) {
    return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

// b + (a - b) * w1 / 256 per byte, truncated toward zero, with w1 = w + 1 in
// 1..256 held per 16-bit lane (wLow for pixels 0 and 1, wHigh for 2 and 3).
// The magnitude of the difference is scaled, then added where a is above b
// and taken away where it is not: truncation toward zero in both directions.
// The result stays between a and b, so the byte arithmetic cannot wrap.
inline __m128i mix(__m128i a, __m128i b, __m128i wLow, __m128i wHigh) {
    const __m128i up = _mm_subs_epu8(a, b);
    const __m128i magnitude = _mm_or_si128(up, _mm_subs_epu8(b, a));
    // Unpacked into the high byte, the magnitude is m * 256, and the high
    // half of m * 256 * w1 is (m * w1) >> 8.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, magnitude), wLow);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, magnitude), wHigh);
    const __m128i step = _mm_packus_epi16(lo, hi);
    const __m128i downward = _mm_cmpeq_epi8(up, zero);
    const __m128i added = _mm_add_epi8(b, _mm_andnot_si128(downward, step));
    return _mm_sub_epi8(added, _mm_and_si128(downward, step));
}

// The top byte of every pixel plus one, spread over its four 16-bit lanes.
inline void alphaWeights(__m128i v, __m128i& wLow, __m128i& wHigh) {
    const __m128i w = _mm_add_epi32(_mm_srli_epi32(v, 24), _mm_set1_epi32(1));
    const __m128i pair = _mm_or_si128(w, _mm_slli_epi32(w, 16));
    wLow = _mm_unpacklo_epi32(pair, pair);
    wHigh = _mm_unpackhi_epi32(pair, pair);
}

inline __m128i keepTopOfDest(__m128i d, __m128i m) {
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_or_si128(_mm_and_si128(d, top), _mm_andnot_si128(top, m));
}

template <PixelOpKind K> inline __m128i kernel(__m128i s, __m128i d, const Params& p) {
    if constexpr (K == OpBlend) {
        return mix(d, s, p.weight, p.weight);
    } else if constexpr (K == OpAnd) {
        return _mm_and_si128(s, d);
    } else if constexpr (K == OpOr) {
        return _mm_or_si128(s, d);
    } else if constexpr (K == OpXor) {
        return _mm_xor_si128(s, d);
    } else if constexpr (K == OpAddBiased) {
        const __m128i lo = _mm_sub_epi16(_mm_add_epi16(low16(s), low16(d)), p.bias);
        const __m128i hi = _mm_sub_epi16(_mm_add_epi16(high16(s), high16(d)), p.bias);
        return _mm_packus_epi16(lo, hi);
    } else if constexpr (K == OpSubtractBiased) {
        const __m128i lo = _mm_add_epi16(_mm_sub_epi16(low16(d), low16(s)), p.bias);
        const __m128i hi = _mm_add_epi16(_mm_sub_epi16(high16(d), high16(s)), p.bias);
        return _mm_packus_epi16(lo, hi);
    } else if constexpr (K == OpAddBiasedDouble) {
        const __m128i lo =
            _mm_sub_epi16(_mm_add_epi16(low16(d), _mm_slli_epi16(low16(s), 1)), p.bias);
        const __m128i hi =
            _mm_sub_epi16(_mm_add_epi16(high16(d), _mm_slli_epi16(high16(s), 1)), p.bias);
        return _mm_packus_epi16(lo, hi);
    } else if constexpr (K == OpMultiply) {
        const __m128i one = _mm_set1_epi16(1);
        const __m128i lo =
            _mm_srli_epi16(_mm_mullo_epi16(low16(s), _mm_add_epi16(low16(d), one)), 8);
        const __m128i hi =
            _mm_srli_epi16(_mm_mullo_epi16(high16(s), _mm_add_epi16(high16(d), one)), 8);
        return _mm_packus_epi16(lo, hi);
    } else if constexpr (K == OpWriteAlpha) {
        return keepTopOfDest(s, d);
    } else if constexpr (K == OpBlendSourceAlpha) {
        // Turned layers are mostly solid: there the mix takes the source whole.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(0xFF))) ==
            0xFFFF) {
            return keepTopOfDest(d, s);
        }
        __m128i wLow;
        __m128i wHigh;
        alphaWeights(s, wLow, wHigh);
        return keepTopOfDest(d, mix(s, d, wLow, wHigh));
    } else if constexpr (K == OpBlendDestAlpha) {
        // Masks are mostly clear or solid: there the mix leaves the
        // destination or takes the source whole.
        const __m128i alpha = _mm_srli_epi32(d, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) {
            return d;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(0xFF))) == 0xFFFF) {
            return keepTopOfDest(d, s);
        }
        __m128i wLow;
        __m128i wHigh;
        alphaWeights(d, wLow, wHigh);
        return keepTopOfDest(d, mix(s, d, wLow, wHigh));
    } else {
        static_assert(K == OpColorKey, "a kind marked RunVector without its kernel");
        const __m128i dropped = _mm_cmpeq_epi32(s, p.key);
        return _mm_or_si128(_mm_and_si128(dropped, d), _mm_andnot_si128(dropped, s));
    }
}

} // namespace pixel_simd
