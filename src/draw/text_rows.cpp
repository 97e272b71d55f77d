// drawText's two passes row by row: the layout of the pieces the coverage
// pass would draw, then one of the two ways of drawing the rows (the files
// text_coverage.cpp and text_ink.cpp say how each gives exactly the pixels
// of the passes).
#include "draw/text_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "draw/memory_access.h"
#include "draw/pixel_runs.h"
#include "draw/pixel_simd.h"
#include "draw/text.h"
#include "draw/text_sweep.h"

using namespace text_rows;

namespace {

// The pieces the coverage pass would draw, or false for a case this path
// leaves to the passes. Int holds every value the loop computes (layOut
// says when a pointer's width does).
template <class Int>
bool layOutIn(const TextPlacement& at, const char* text, const Font& font, Int clipWidth,
              Layout& out) {
    // Copies, which the stores into `out` cannot change.
    const Int right = at.right;
    const Int spaceWidth = font.spaceWidth;
    const Int stripWidth = font.image.width;
    Piece* piece = out.pieces;
    const Piece* const lastPiece = out.pieces + maxPieces;
    Int x = at.x0;
    Int lastSpaceEnd = 0;
    bool anySpace = false;
    const char* p = text;
    for (; *p; ++p) {
        const int glyph = glyphIndexOf(*p);
        const Int pen = x;
        Int end;
        std::ptrdiff_t source = -1;
        if (glyph < 0) {
            if (x + spaceWidth >= right) {
                break;
            }
            end = x + spaceWidth + 1;
            x += spaceWidth;
            lastSpaceEnd = x;
            anySpace = true;
        } else {
            const int width = font.glyphWidth[glyph];
            end = x + width;
            if (end - 1 >= right) {
                break;
            }
            const int offset = font.glyphOffset[glyph];
            if (offset < 0 || offset + width > stripWidth) {
                return false;
            }
            x = end;
            source = offset;
        }
        const Int first = std::max<Int>(pen, 0);
        end = std::min(end, clipWidth);
        if (first >= end) {
            continue;
        }
        if (piece == lastPiece) {
            return false;
        }
        *piece++ = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(end - first),
                    static_cast<std::ptrdiff_t>(source < 0 ? -1 : source + (first - pen))};
    }
    out.count = static_cast<int>(piece - out.pieces);
    out.stop = p;
    out.end = x;
    out.spaceAtEnd = anySpace && lastSpaceEnd == x;
    return true;
}

// The pen stays between the start and the right edge, and moves by a glyph
// (at most 255 columns) or a space at a time past them: with those, the
// space's width and the clip inside a quarter of the 32-bit range, nothing
// reaches past half of it, so a 32-bit target need not lay out in 64 bits.
bool layOut(const TextPlacement& at, const char* text, const Font& font, std::int64_t clipWidth,
            Layout& out) {
    constexpr std::int64_t small = std::int64_t{1} << 29;
    const auto isSmall = [](std::int64_t v) { return v >= -small && v <= small; };
    if (isSmall(at.x0) && isSmall(at.right) && isSmall(font.spaceWidth) && isSmall(clipWidth)) {
        return layOutIn<std::ptrdiff_t>(at, text, font, static_cast<std::ptrdiff_t>(clipWidth),
                                        out);
    }
    return layOutIn<std::int64_t>(at, text, font, clipWidth, out);
}

} // namespace

TextRowsWay drawTextRows(Canvas& canvas, const TextPlacement& at, const char* text,
                         const Font& font, std::uint32_t flags, Color colour) {
    const PixelSink& sink = canvas.sink;
    const Image& strip = font.image;
    if (!runsTakeFastPath(canvas) || sink.head != nullptr || strip.pixels == nullptr ||
        strip.width <= 0 || strip.height <= 0 || strip.height < fontHeight(&font) ||
        font.spaceWidth < 0) {
        return RowsDeclined;
    }
    Layout layout;
    if (!layOut(at, text, font, sink.clipWidth, layout) ||
        meetsCanvas(sink, strip.pixels,
                    strip.pixels + static_cast<std::ptrdiff_t>(strip.width) * strip.height) ||
        meetsCanvas(sink, text, layout.stop + 1)) {
        return RowsDeclined;
    }
    const std::int64_t left = std::max<std::int64_t>(at.x0, 0);
    const std::int64_t width = std::min<std::int64_t>(layout.end, sink.clipWidth) - left;
    if (width > maxRowWidth) {
        return RowsDeclined;
    }
    const bool endCleared = layout.spaceAtEnd && layout.end >= 0 && layout.end < sink.clipWidth;
    const std::int64_t top = std::max<std::int64_t>(at.y0, 0);
    const std::int64_t last = std::min<std::int64_t>(at.bottom, sink.clipHeight - 1);
    // Rows the strip reaches; at most the last row lies below it.
    const std::int64_t lastStripRow =
        std::min<std::int64_t>(last, static_cast<std::int64_t>(at.y0) + strip.height - 1);
    // The rows are often out of the cache, a fill of the panel having just
    // swept past them; asked for now, they arrive while the ink is gathered.
    if (width > 0) {
        for (std::int64_t y = top; y <= last; ++y) {
            const char* row = reinterpret_cast<const char*>(
                pixelAddress(sink, static_cast<std::int32_t>(left), static_cast<std::int32_t>(y)));
            _mm_prefetch(row, _MM_HINT_T0);
            _mm_prefetch(row + width * 4 - 4, _MM_HINT_T0);
        }
    }
    const Sweep sweep{sink,         layout,
                      strip,        inkOf(font),
                      at,           static_cast<std::int32_t>(left),
                      width,        top,
                      lastStripRow, !(flags & TextNoColor),
                      colour};
    const bool ink = sweepInk(sweep);
    if (!ink && width > 0) {
        sweepCoverage(sweep);
    }
    if (endCleared) {
        // The column past the text, which only a space at its end reaches.
        for (std::int64_t y = top; y <= lastStripRow; ++y) {
            *pixelAddress(sink, static_cast<std::int32_t>(layout.end),
                          static_cast<std::int32_t>(y)) &= ~topByte;
        }
    }
    if (last > lastStripRow && last >= top) {
        // The row below the strip: only the spaces reach it.
        for (int i = 0; i < layout.count; ++i) {
            const Piece& piece = layout.pieces[i];
            if (piece.source >= 0) {
                continue;
            }
            std::uint32_t* p = pixelAddress(sink, piece.first, static_cast<std::int32_t>(last));
            for (int k = 0; k < piece.count; ++k) {
                p[k] &= ~topByte;
            }
        }
    }
    return ink ? RowsFromInk : RowsFromCoverage;
}
