// The inverse DCT on SSE2 vectors: each lane carries one column (first pass)
// or one row (second pass) through exactly the scalar sequence of single-
// precision operations, so every lane rounds as the scalar code does.
#include "jpeg/idct.h"

#include <emmintrin.h>

namespace {

// Eight vectors: the eight inputs or outputs of four butterflies side by side.
struct Lanes {
    __m128 v[8];
};

// Inlined: as a call, the eight vectors would go through memory both ways.
[[gnu::always_inline]] inline Lanes butterfly(const Lanes& in) {
    const __m128 sqrt2 = _mm_set1_ps(1.414213562f);
    const __m128 c1847 = _mm_set1_ps(1.847759065f);
    const __m128 c1082 = _mm_set1_ps(1.082392200f);
    const __m128 c2613 = _mm_set1_ps(2.613125930f);
    const __m128 d0 = in.v[0], d1 = in.v[1], d2 = in.v[2], d3 = in.v[3];
    const __m128 d4 = in.v[4], d5 = in.v[5], d6 = in.v[6], d7 = in.v[7];

    const __m128 tmp10 = _mm_add_ps(d0, d4);
    const __m128 tmp11 = _mm_sub_ps(d0, d4);
    const __m128 tmp13 = _mm_add_ps(d2, d6);
    const __m128 tmp12 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(d2, d6), sqrt2), tmp13);
    const __m128 e0 = _mm_add_ps(tmp10, tmp13);
    const __m128 e3 = _mm_sub_ps(tmp10, tmp13);
    const __m128 e1 = _mm_add_ps(tmp11, tmp12);
    const __m128 e2 = _mm_sub_ps(tmp11, tmp12);

    const __m128 z13 = _mm_add_ps(d5, d3);
    const __m128 z10 = _mm_sub_ps(d5, d3);
    const __m128 z11 = _mm_add_ps(d1, d7);
    const __m128 z12 = _mm_sub_ps(d1, d7);
    const __m128 o7 = _mm_add_ps(z11, z13);
    const __m128 z5 = _mm_mul_ps(_mm_add_ps(z10, z12), c1847);
    const __m128 o6 = _mm_sub_ps(_mm_sub_ps(z5, _mm_mul_ps(z10, c2613)), o7);
    const __m128 o5 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(z11, z13), sqrt2), o6);
    const __m128 o4 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(z12, c1082), z5), o5);

    return {{_mm_add_ps(e0, o7), _mm_add_ps(e1, o6), _mm_add_ps(e2, o5), _mm_sub_ps(e3, o4),
             _mm_add_ps(e3, o4), _mm_sub_ps(e2, o5), _mm_sub_ps(e1, o6), _mm_sub_ps(e0, o7)}};
}

// Swaps rows and columns of the 4 x 4 block in a, b, c, d.
[[gnu::always_inline]] inline void transpose(__m128& a, __m128& b, __m128& c, __m128& d) {
    const __m128 ab0 = _mm_unpacklo_ps(a, b), ab1 = _mm_unpackhi_ps(a, b);
    const __m128 cd0 = _mm_unpacklo_ps(c, d), cd1 = _mm_unpackhi_ps(c, d);
    a = _mm_movelh_ps(ab0, cd0);
    b = _mm_movehl_ps(cd0, ab0);
    c = _mm_movelh_ps(ab1, cd1);
    d = _mm_movehl_ps(cd1, ab1);
}

// The scalar descale on four lanes: truncation, (v + 4) >> 3, the wrap to a
// signed 10-bit value and the offset of 128; the clamp to 0..255 is left to
// the saturating pack.
[[gnu::always_inline]] inline __m128i descale(__m128 x) {
    const __m128i d = _mm_srai_epi32(_mm_add_epi32(_mm_cvttps_epi32(x), _mm_set1_epi32(4)), 3);
    const __m128i wrapped = _mm_srai_epi32(_mm_slli_epi32(d, 22), 22);
    return _mm_add_epi32(wrapped, _mm_set1_epi32(128));
}

} // namespace

void idctDcBlock(std::int16_t dc, const QuantTable& q, std::uint8_t out[64]) {
    // Both passes carry a lone DC term through unchanged.
    const __m128i v = descale(_mm_set1_ps(static_cast<float>(dc) * q.q[0]));
    const __m128i words = _mm_packs_epi32(v, v);
    const __m128i bytes = _mm_packus_epi16(words, words);
    for (int n = 0; n < 64; n += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), bytes);
    }
}

void idctBlock(const std::int16_t coefficients[64], const QuantTable& q, std::uint8_t out[64]) {
    const __m128i* rowsIn = reinterpret_cast<const __m128i*>(coefficients);
    __m128i ac = _mm_setzero_si128();
    for (int r = 1; r < 8; ++r) {
        ac = _mm_or_si128(ac, _mm_loadu_si128(rowsIn + r));
    }
    // Row 0 without its DC term.
    ac = _mm_or_si128(
        ac, _mm_and_si128(_mm_loadu_si128(rowsIn), _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(ac, _mm_setzero_si128())) == 0xFFFF) {
        idctDcBlock(coefficients[0], q, out);
        return;
    }

    // Dequantised rows, columns 0 to 3 in left and 4 to 7 in right: each
    // lane is one column for the first pass.
    Lanes left, right;
    for (int r = 0; r < 8; ++r) {
        const __m128i row = _mm_loadu_si128(rowsIn + r);
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(row, row), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(row, row), 16);
        left.v[r] = _mm_mul_ps(_mm_cvtepi32_ps(low), _mm_loadu_ps(q.q + 8 * r));
        right.v[r] = _mm_mul_ps(_mm_cvtepi32_ps(high), _mm_loadu_ps(q.q + 8 * r + 4));
    }
    left = butterfly(left);
    right = butterfly(right);

    // Rows 0 to 3 and 4 to 7 of the intermediate block turned so that each
    // lane is one row: top.v[k] holds column k of rows 0 to 3.
    Lanes top{{left.v[0], left.v[1], left.v[2], left.v[3], right.v[0], right.v[1], right.v[2],
               right.v[3]}};
    Lanes bottom{{left.v[4], left.v[5], left.v[6], left.v[7], right.v[4], right.v[5], right.v[6],
                  right.v[7]}};
    transpose(top.v[0], top.v[1], top.v[2], top.v[3]);
    transpose(top.v[4], top.v[5], top.v[6], top.v[7]);
    transpose(bottom.v[0], bottom.v[1], bottom.v[2], bottom.v[3]);
    transpose(bottom.v[4], bottom.v[5], bottom.v[6], bottom.v[7]);
    top = butterfly(top);
    bottom = butterfly(bottom);

    // Back to rows: two rows of eight samples per 16-byte store.
    for (int half = 0; half < 2; ++half) {
        Lanes& l = half == 0 ? top : bottom;
        transpose(l.v[0], l.v[1], l.v[2], l.v[3]);
        transpose(l.v[4], l.v[5], l.v[6], l.v[7]);
        for (int pair = 0; pair < 2; ++pair) {
            const int r = 2 * pair;
            const __m128i first = _mm_packs_epi32(descale(l.v[r]), descale(l.v[r + 4]));
            const __m128i second = _mm_packs_epi32(descale(l.v[r + 1]), descale(l.v[r + 5]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * half + 16 * pair),
                             _mm_packus_epi16(first, second));
        }
    }
}
