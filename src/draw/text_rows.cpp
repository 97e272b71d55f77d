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
#include "draw/text_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "draw/memory_access.h"
#include "draw/pixel_math.h"
#include "draw/pixel_runs.h"
#include "draw/pixel_simd.h"
#include "draw/text.h"

namespace {

// Longer texts or wider rows are drawn in passes.
constexpr int maxPieces = 256;
constexpr int maxRowWidth = 1024;
// The coverage buffer, on the stack: a band of rows at a time.
constexpr int bandPixels = 4096;
// Room past a row's end in the buffer: a space's extra column, and the block
// copies rounding their widths up to four pixels.
constexpr int rowSlack = 4;

constexpr std::uint32_t topByte = 0xFF000000u;

// The columns of a glyph or space inside the canvas, in drawing order.
struct Piece {
    std::int32_t first; // canvas column
    std::int32_t count;
    // Index in the strip of the pixel at row 0 for `first`; -1 for a space.
    std::ptrdiff_t source;
};

struct Layout {
    Piece pieces[maxPieces];
    int count = 0;
    // The character the coverage pass stops at: the last one it reads.
    const char* stop = nullptr;
    // The pen after the last character drawn: the colour pass covers x0..end - 1.
    std::int64_t end = 0;
    // Whether the last thing drawn was a space whose extra column is `end`.
    bool spaceAtEnd = false;
};

// The pieces the coverage pass would draw, or false for a case this path
// leaves to the passes.
bool layOut(const TextPlacement& at, const char* text, const Font& font, std::int64_t clipWidth,
            Layout& out) {
    const Image& strip = font.image;
    std::int64_t x = at.x0;
    std::int64_t lastSpaceEnd = 0;
    bool anySpace = false;
    const char* p = text;
    for (; *p; ++p) {
        const int glyph = glyphIndexOf(*p);
        const std::int64_t pen = x;
        std::int64_t end;
        int offset = 0;
        if (glyph < 0) {
            if (x + font.spaceWidth >= at.right)
                break;
            end = x + font.spaceWidth + 1;
            x += font.spaceWidth;
            lastSpaceEnd = x;
            anySpace = true;
        } else {
            const int width = font.glyphWidth[glyph];
            end = x + width;
            if (end - 1 >= at.right)
                break;
            offset = font.glyphOffset[glyph];
            if (offset < 0 || offset + width > strip.width)
                return false;
            x = end;
        }
        const std::int64_t first = std::max<std::int64_t>(pen, 0);
        end = std::min(end, clipWidth);
        if (first >= end)
            continue;
        if (out.count == maxPieces)
            return false;
        out.pieces[out.count++] = {
            static_cast<std::int32_t>(first), static_cast<std::int32_t>(end - first),
            static_cast<std::ptrdiff_t>(glyph < 0 ? -1 : offset + (first - pen))};
    }
    out.stop = p;
    out.end = x;
    out.spaceAtEnd = anySpace && lastSpaceEnd == x;
    return true;
}

// Whether [begin, end) shares memory with the canvas's pixels. The passes
// read the strip and the text while they draw, so memory that is also drawn
// on must be left to them.
bool overlapsCanvas(const PixelSink& sink, const void* begin, const void* end) {
    if (sink.clipWidth <= 0 || sink.clipHeight <= 0)
        return false;
    const std::uint32_t* first = pixelAddress(sink, 0, 0);
    const std::uint32_t* lastRow = pixelAddress(sink, 0, sink.clipHeight - 1);
    const void* lo = std::min(first, lastRow, std::less<const std::uint32_t*>());
    const void* hi = std::max(first, lastRow, std::less<const std::uint32_t*>()) + sink.clipWidth;
    return std::less<const void*>()(begin, hi) && std::less<const void*>()(lo, end);
}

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
#if VORN_PIXEL_SIMD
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
#endif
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
    if (!colouring || (coverage & topByte) == 0)
        return out;
    if ((coverage & topByte) == topByte)
        return topByte | colour;
    pixel_math::stage<OpBlendDestAlpha>(colour, out, 0, 0, 0, nullptr, out);
    return out;
}

void combineRow(std::uint32_t* row, const std::uint32_t* coverage, std::int64_t n, bool colouring,
                std::uint32_t colour) {
    std::int64_t i = 0;
#if VORN_PIXEL_SIMD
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
#endif
    for (; i < n; ++i)
        row[i] = combined(coverage[i], row[i], colouring, colour);
}

} // namespace

bool drawTextRows(Canvas& canvas, const TextPlacement& at, const char* text, const Font& font,
                  std::uint32_t flags, Color colour) {
    const PixelSink& sink = canvas.sink;
    const Image& strip = font.image;
    if (!runsTakeFastPath(canvas) || sink.head != nullptr || strip.pixels == nullptr ||
        strip.width <= 0 || strip.height <= 0 || strip.height < fontHeight(&font) ||
        font.spaceWidth < 0)
        return false;
    Layout layout;
    if (!layOut(at, text, font, sink.clipWidth, layout) ||
        overlapsCanvas(sink, strip.pixels,
                       strip.pixels + static_cast<std::ptrdiff_t>(strip.width) * strip.height) ||
        overlapsCanvas(sink, text, layout.stop + 1))
        return false;
    const std::int64_t left = std::max<std::int64_t>(at.x0, 0);
    const std::int64_t width = std::min<std::int64_t>(layout.end, sink.clipWidth) - left;
    if (width > maxRowWidth)
        return false;
    const bool endCleared = layout.spaceAtEnd && layout.end >= 0 && layout.end < sink.clipWidth;
    const std::int64_t top = std::max<std::int64_t>(at.y0, 0);
    const std::int64_t last = std::min<std::int64_t>(at.bottom, sink.clipHeight - 1);
    // Rows the strip reaches; at most the last row lies below it.
    const std::int64_t lastStripRow =
        std::min<std::int64_t>(last, static_cast<std::int64_t>(at.y0) + strip.height - 1);
    const bool colourPass = !(flags & TextNoColor);

    // Bands of rows go through the buffer, each row followed by its slack.
    std::uint32_t buf[bandPixels];
    const std::int64_t pitch = std::max<std::int64_t>(width, 0) + rowSlack;
    const std::int64_t bandRows = bandPixels / pitch;
    for (std::int64_t band = top; band <= lastStripRow; band += bandRows) {
        const std::int64_t bandEnd = std::min(band + bandRows - 1, lastStripRow);
        if (width > 0) {
            fillCoverage(buf, pitch, static_cast<std::int32_t>(left), layout, strip,
                         static_cast<int>(band - at.y0), static_cast<int>(bandEnd - band + 1));
        }
        for (std::int64_t y = band; y <= bandEnd; ++y) {
            const auto y32 = static_cast<std::int32_t>(y);
            if (width > 0) {
                combineRow(pixelAddress(sink, static_cast<std::int32_t>(left), y32),
                           buf + (y - band) * pitch, width, colourPass && y < at.bottom, colour);
            }
            if (endCleared)
                *pixelAddress(sink, static_cast<std::int32_t>(layout.end), y32) &= ~topByte;
        }
    }
    if (last > lastStripRow && last >= top) {
        // The row below the strip: only the spaces reach it.
        for (int i = 0; i < layout.count; ++i) {
            const Piece& piece = layout.pieces[i];
            if (piece.source >= 0)
                continue;
            std::uint32_t* p = pixelAddress(sink, piece.first, static_cast<std::int32_t>(last));
            for (int k = 0; k < piece.count; ++k)
                p[k] &= ~topByte;
        }
    }
    return true;
}
