// With no stage of the caller's, the coverage pass runs under OpWriteAlpha
// alone and the colour pass under OpBlendDestAlpha alone, and each pass
// changes a pixel only from that pixel's own value. So the two passes can be
// done row by row: a row's coverage is laid out in a buffer in the order the
// coverage pass writes it, then combined with the row's pixels by both
// stages at once, four pixels at a time.
//
// What the coverage pass leaves on a row follows from its primitives: a
// glyph copies its strip columns into rows y0.. while the strip has rows
// (never more than the text's rows y0..bottom); a space clears the top bytes
// of its advance plus one more column on every row y0..bottom, the extra
// column being taken over by whatever comes next. With the glyphs inside the
// strip and the strip at least as tall as the font, every column from the
// pen's start to its end is written on each row the strip reaches, which
// includes every row of the colour pass; the strip can miss only the last
// row, where then just the spaces clear their columns.
#include "draw/text_sweep.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "draw/memory_access.h"
#include "draw/pixel_math.h"
#include "draw/pixel_simd.h"
#include "pixels/image.h"

namespace text_rows {

namespace {

// The coverage buffer, on the stack: a band of rows at a time.
constexpr int bandPixels = 4096;
// Room past a row's end in the buffer: a space's extra column, and the block
// copies rounding their widths up to four pixels.
constexpr int rowSlack = 4;

// Rows r0..r0 + rows - 1 of the coverage pass into buf, row k at buf +
// k * pitch and index 0 at canvas column `left`. Pieces are laid down in
// drawing order, so a later one overwrites an earlier one where they share a
// column, as in the coverage pass.
void fillCoverage(std::uint32_t* buf, std::int64_t pitch, std::int32_t left, const Layout& layout,
                  const Image& strip, int r0, int rows) {
    const std::ptrdiff_t stride = strip.width;
    const std::ptrdiff_t stripSize = stride * strip.height;
    for (int i = 0; i < layout.count; ++i) {
        const Piece& piece = layout.pieces[i];
        std::uint32_t* to = buf + (piece.first - left);
        const int n = piece.count;
        const std::uint32_t* from =
            piece.source < 0 ? nullptr : strip.pixels + piece.source + r0 * stride;
        // Whole blocks of four, the last one running into the columns the
        // next piece writes or into the row's slack; the source may be read
        // past the glyph but not past the strip.
        const int rounded = (n + 3) & ~3;
        if (!from || piece.source + (r0 + rows - 1) * stride + rounded <= stripSize) {
            for (int k = 0; k < n; k += 4) {
                std::uint32_t* at = to + k;
                for (int r = 0; r < rows; ++r, at += pitch) {
                    const __m128i v = from ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                 from + k + r * stride))
                                           : _mm_setzero_si128();
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
                }
            }
            continue;
        }
        for (int r = 0; r < rows; ++r, to += pitch) {
            if (from) {
                std::copy(from + r * stride, from + r * stride + n, to);
            } else {
                std::fill(to, to + n, 0u);
            }
        }
    }
}

// The coverage pass's result for one pixel, then the colour pass's. Full
// coverage gives the colour and none the destination, exactly as the mix.
inline std::uint32_t combined(std::uint32_t coverage, std::uint32_t d, bool colouring,
                              std::uint32_t colour) {
    std::uint32_t out = (coverage & topByte) | (d & ~topByte);
    if (!colouring || (coverage & topByte) == 0) {
        return out;
    }
    if ((coverage & topByte) == topByte) {
        return topByte | colour;
    }
    pixel_math::stage<OpBlendDestAlpha>(colour, out, 0, 0, 0, nullptr, out);
    return out;
}

void combineRow(std::uint32_t* row, const std::uint32_t* coverage, std::int64_t n, bool colouring,
                std::uint32_t colour) {
    std::int64_t i = 0;
    const pixel_simd::Params prm = pixel_simd::makeParams<OpBlendDestAlpha>(0);
    const __m128i top = _mm_set1_epi32(static_cast<int>(topByte));
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i inked = _mm_set1_epi32(static_cast<int>(topByte | colour));
    for (; i + 4 <= n; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i g =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + i)), top);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i covered = _mm_or_si128(g, _mm_andnot_si128(top, d));
        if (!colouring) {
            _mm_storeu_si128(at, covered);
            continue;
        }
        // Glyph pixels are mostly either inked or clear: then each lane is
        // the colour with full coverage or the destination with none.
        const __m128i full = _mm_cmpeq_epi32(g, top);
        const __m128i none = _mm_cmpeq_epi32(g, _mm_setzero_si128());
        if (_mm_movemask_epi8(_mm_or_si128(full, none)) == 0xFFFF) {
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(full, inked),
                                              _mm_andnot_si128(full, _mm_andnot_si128(top, d))));
        } else {
            _mm_storeu_si128(at, pixel_simd::kernel<OpBlendDestAlpha>(c, covered, prm));
        }
    }
    for (; i < n; ++i) {
        row[i] = combined(coverage[i], row[i], colouring, colour);
    }
}

} // namespace

// Bands of rows go through the buffer, each row followed by its slack.
void sweepCoverage(const Sweep& s) {
    std::uint32_t buf[bandPixels];
    const std::int64_t pitch = s.width + rowSlack;
    const std::int64_t bandRows = bandPixels / pitch;
    for (std::int64_t band = s.top; band <= s.lastStripRow; band += bandRows) {
        const std::int64_t bandEnd = std::min(band + bandRows - 1, s.lastStripRow);
        fillCoverage(buf, pitch, s.left, s.layout, s.strip, static_cast<int>(band - s.at.y0),
                     static_cast<int>(bandEnd - band + 1));
        for (std::int64_t y = band; y <= bandEnd; ++y) {
            combineRow(pixelAddress(s.sink, s.left, static_cast<std::int32_t>(y)),
                       buf + (y - band) * pitch, s.width, s.colourPass && y < s.at.bottom,
                       s.colour);
        }
    }
}

} // namespace text_rows
