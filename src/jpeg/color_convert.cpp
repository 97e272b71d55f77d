#include "jpeg/color_convert.h"

#include "jpeg/color_terms.h"

#include <emmintrin.h>

namespace {

// Count (8 or 16) 0x00RRGGBB pixels from their blue, green and red bytes:
// the bytes interleaved blue, green, red, 0.
template <int Count>
void storePixels(__m128i blue, __m128i green, __m128i red, std::uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    __m128i* to = reinterpret_cast<__m128i*>(out);
    const __m128i blueGreen0 = _mm_unpacklo_epi8(blue, green);
    const __m128i redZero0 = _mm_unpacklo_epi8(red, zero);
    _mm_storeu_si128(to, _mm_unpacklo_epi16(blueGreen0, redZero0));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(blueGreen0, redZero0));
    if (Count == 16) {
        const __m128i blueGreen1 = _mm_unpackhi_epi8(blue, green);
        const __m128i redZero1 = _mm_unpackhi_epi8(red, zero);
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(blueGreen1, redZero1));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(blueGreen1, redZero1));
    }
}

// Count (8 or 16) pixels holding their blue byte in all four bytes.
template <int Count> void storeBlueMasks(__m128i blue, std::uint32_t* out) {
    __m128i* to = reinterpret_cast<__m128i*>(out);
    const __m128i pairs0 = _mm_unpacklo_epi8(blue, blue);
    _mm_storeu_si128(to, _mm_unpacklo_epi16(pairs0, pairs0));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(pairs0, pairs0));
    if (Count == 16) {
        const __m128i pairs1 = _mm_unpackhi_epi8(blue, blue);
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(pairs1, pairs1));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(pairs1, pairs1));
    }
}

// Eight luminance samples widened to 16 bits.
__m128i lumaRow(const std::uint8_t* samples) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples)),
                             _mm_setzero_si128());
}

// Per chroma row: the colour terms of its eight samples (blue alone for
// the masks), found once, widened to the pixel columns they cover, then
// added to every pixel row under them, one pixel row at a time.
template <int H, int V, bool BlueMask>
void convertUpsampled(const std::uint8_t y[][64], const std::uint8_t cb[64],
                      const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes) {
    for (int cy = 0; cy < 8; ++cy) {
        ColorTerms terms;
        if constexpr (BlueMask) {
            terms.blue = blueTerms(cb + 8 * cy);
            terms.green = terms.red = _mm_setzero_si128();
        } else {
            terms = colourTerms(cb + 8 * cy, cr + 8 * cy);
        }
        const __m128i blue = terms.blue, green = terms.green, red = terms.red;
        // Terms of pixel columns 0 to 7 and, for H = 2, 8 to 15.
        const __m128i blue0 = H == 2 ? _mm_unpacklo_epi16(blue, blue) : blue;
        const __m128i green0 = H == 2 ? _mm_unpacklo_epi16(green, green) : green;
        const __m128i red0 = H == 2 ? _mm_unpacklo_epi16(red, red) : red;
        const __m128i blue1 = _mm_unpackhi_epi16(blue, blue);
        const __m128i green1 = _mm_unpackhi_epi16(green, green);
        const __m128i red1 = _mm_unpackhi_epi16(red, red);
        for (int dy = 0; dy < V; ++dy) {
            const int py = cy * V + dy;
            std::uint32_t* out =
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dest) + py * rowBytes);
            const std::uint8_t* lumaBlocks = y[(py / 8) * H] + (py % 8) * 8;
            // The sums (16-bit, -226 to 480) clamp to 0..255 in the saturating
            // pack, as they do in the range table.
            const __m128i luma0 = lumaRow(lumaBlocks);
            const __m128i luma1 = H == 2 ? lumaRow(lumaBlocks + 64) : luma0;
            const __m128i blueBytes =
                _mm_packus_epi16(_mm_add_epi16(luma0, blue0), _mm_add_epi16(luma1, blue1));
            if constexpr (BlueMask) {
                storeBlueMasks<8 * H>(blueBytes, out);
            } else {
                storePixels<8 * H>(
                    blueBytes,
                    _mm_packus_epi16(_mm_add_epi16(luma0, green0), _mm_add_epi16(luma1, green1)),
                    _mm_packus_epi16(_mm_add_epi16(luma0, red0), _mm_add_epi16(luma1, red1)), out);
            }
        }
    }
}

template <bool BlueMask>
void convertSampled(int h, int v, const std::uint8_t y[][64], const std::uint8_t cb[64],
                    const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes) {
    if (h == 2 && v == 2) {
        convertUpsampled<2, 2, BlueMask>(y, cb, cr, dest, rowBytes);
    } else if (h == 2) {
        convertUpsampled<2, 1, BlueMask>(y, cb, cr, dest, rowBytes);
    } else if (v == 2) {
        convertUpsampled<1, 2, BlueMask>(y, cb, cr, dest, rowBytes);
    } else {
        convertUpsampled<1, 1, BlueMask>(y, cb, cr, dest, rowBytes);
    }
}

} // namespace

void convertMcu(int h, int v, const std::uint8_t y[][64], const std::uint8_t cb[64],
                const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes) {
    convertSampled<false>(h, v, y, cb, cr, dest, rowBytes);
}

void convertMcuBlueMask(int h, int v, const std::uint8_t y[][64], const std::uint8_t cb[64],
                        std::uint32_t* dest, int rowBytes) {
    convertSampled<true>(h, v, y, cb, nullptr, dest, rowBytes);
}
