// Bilinear samples of 0xAARRGGBB pixels with SSE2, one sample's four channels
// (blue, green, red, alpha) in the four lanes. Every lane performs the
// single-precision operations of the scalar formulation in the same order:
// each byte over 255, then ((p00 gx) gy + (p10 fx) gy) + ((p01 gx) fy +
// (p11 fx) fy), then the packing of toColor, trunc(c x 255 + 0.5) formed in
// double. IEEE arithmetic gives the same bits in a lane as in a scalar
// register (in the default rounding mode, which all of the drawing assumes),
// so the samples agree with the formulation exactly.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace bilinear_simd {

// v / 255 for whole numbers v in 0..255, correctly rounded, without a
// division: v x 257 / 65536 is exact, and adding v times the rest of 1 / 255
// rounds once to the same float (a test checks every byte).
inline __m128 byteFractions(__m128i v) {
    const __m128 f = _mm_cvtepi32_ps(v);
    const __m128 high = _mm_set1_ps(0x1.01p-8f);
    const __m128 low = _mm_set1_ps(0x1.010102p-24f);
    return _mm_add_ps(_mm_mul_ps(f, high), _mm_mul_ps(f, low));
}

// The four channels of a pixel as fractions.
inline __m128 pixelFractions(std::uint32_t p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(p));
    return byteFractions(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// Weights of one sample, each in all four lanes: gx = 1 - fx, gy = 1 - fy.
struct Weights {
    __m128 gx;
    __m128 fx;
    __m128 gy;
    __m128 fy;
};

// The blend of the 2 x 2 block a, b (top row) and d, e (bottom row).
inline __m128 blendFractions(__m128 a, __m128 b, __m128 d, __m128 e, const Weights& w) {
    const __m128 upper =
        _mm_add_ps(_mm_mul_ps(_mm_mul_ps(a, w.gx), w.gy), _mm_mul_ps(_mm_mul_ps(b, w.fx), w.gy));
    const __m128 lower =
        _mm_add_ps(_mm_mul_ps(_mm_mul_ps(d, w.gx), w.fy), _mm_mul_ps(_mm_mul_ps(e, w.fx), w.fy));
    return _mm_add_ps(upper, lower);
}

// The blend of the block whose top-left pixel is at p, the row below at
// p + stride, converting its bytes on the way.
inline __m128 blendPixels(const std::uint32_t* p, std::ptrdiff_t stride, const Weights& w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
    return blendFractions(byteFractions(_mm_unpacklo_epi16(top, zero)),
                          byteFractions(_mm_unpackhi_epi16(top, zero)),
                          byteFractions(_mm_unpacklo_epi16(bottom, zero)),
                          byteFractions(_mm_unpackhi_epi16(bottom, zero)), w);
}

// trunc(c x 255 + 0.5) per channel in double, exactly as toColor packs.
inline __m128i packedChannelsInDouble(__m128 c) {
    const __m128d scale = _mm_set1_pd(255.0);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(c), scale), half);
    const __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(c, c)), scale), half);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}

// The same in single precision. The weights of a sample add up to one and
// every fraction lies in 0..1, so c lies in 0..1 + 3 ulp. There
// trunc(c x 255 + 0.5) is c x 255 rounded to the nearest whole number (its
// one exact tie, c = 0.5, rounds to the even 128 either way), and rounding
// the float product fl(c x 255) instead gives the same number unless that
// product lands exactly on a half: those rare samples take the double route.
// (Checked against the double form for every float in 0..1.0001.)
//
// nearestChannels gives the rounded product and in `off` how far the
// product lies from it: at most a half, and exactly a half where it landed
// on one, so a caller packing several samples keeps the largest and checks
// once.
inline __m128i nearestChannels(__m128 c, __m128& off) {
    const __m128 product = _mm_mul_ps(c, _mm_set1_ps(255.0f));
    const __m128i nearest = _mm_cvtps_epi32(product);
    off = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(product, _mm_cvtepi32_ps(nearest)));
    return nearest;
}

// Whether some lane of the offsets is a half.
inline bool anyTie(__m128 off) {
    return _mm_movemask_ps(_mm_cmpeq_ps(off, _mm_set1_ps(0.5f))) != 0;
}

inline __m128i packedChannels(__m128 c) {
    __m128 off;
    const __m128i nearest = nearestChannels(c, off);
    if (anyTie(off)) {
        return packedChannelsInDouble(c);
    }
    return nearest;
}

// Four samples' channel bytes packed into four colours.
inline __m128i packColors(__m128i c0, __m128i c1, __m128i c2, __m128i c3) {
    return _mm_packus_epi16(_mm_packs_epi32(c0, c1), _mm_packs_epi32(c2, c3));
}

// One sample of the block at p as a colour.
inline std::uint32_t sampleColor(const std::uint32_t* p, std::ptrdiff_t stride, const Weights& w) {
    const __m128i c = packedChannels(blendPixels(p, stride, w));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(packColors(c, c, c, c)));
}

} // namespace bilinear_simd
