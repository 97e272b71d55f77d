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

// What one call draws, as far as its rows are concerned: its layout and the
// extent of its sweep.
struct Prepared {
    Layout layout;
    std::int64_t left;
    std::int64_t width;
    std::int64_t top;
    std::int64_t last;
    // Rows top..lastStripRow are those the strip reaches; at most the last
    // row lies below it.
    std::int64_t lastStripRow;
    bool endCleared;
};

// False for a call this path leaves to the passes.
[[gnu::always_inline]] inline bool prepare(const Canvas& canvas, const TextPlacement& at,
                                           const char* text, const Font& font, Prepared& out) {
    const PixelSink& sink = canvas.sink;
    const Image& strip = font.image;
    if (!runsTakeFastPath(canvas) || sink.head != nullptr || strip.pixels == nullptr ||
        strip.width <= 0 || strip.height <= 0 || strip.height < fontHeight(&font) ||
        font.spaceWidth < 0) {
        return false;
    }
    Layout& layout = out.layout;
    if (!layOut(at, text, font, sink.clipWidth, layout) ||
        meetsCanvas(sink, strip.pixels,
                    strip.pixels + static_cast<std::ptrdiff_t>(strip.width) * strip.height) ||
        meetsCanvas(sink, text, layout.stop + 1)) {
        return false;
    }
    out.left = std::max<std::int64_t>(at.x0, 0);
    out.width = std::min<std::int64_t>(layout.end, sink.clipWidth) - out.left;
    if (out.width > maxRowWidth) {
        return false;
    }
    out.endCleared = layout.spaceAtEnd && layout.end >= 0 && layout.end < sink.clipWidth;
    out.top = std::max<std::int64_t>(at.y0, 0);
    out.last = std::min<std::int64_t>(at.bottom, sink.clipHeight - 1);
    out.lastStripRow =
        std::min<std::int64_t>(out.last, static_cast<std::int64_t>(at.y0) + strip.height - 1);
    return true;
}

[[gnu::always_inline]] inline Sweep sweepOf(const PixelSink& sink, const Prepared& p,
                                            const Font& font, const TextPlacement& at,
                                            std::uint32_t flags, Color colour) {
    return {sink,
            p.layout,
            font.image,
            inkOf(font),
            at,
            static_cast<std::int32_t>(p.left),
            p.width,
            p.top,
            p.lastStripRow,
            !(flags & TextNoColor),
            colour};
}

// What the coverage pass leaves outside the sweep: top bytes cleared in the
// column past the text, which only a space at its end reaches, and in the
// row below the strip, which only the spaces reach.
[[gnu::always_inline]] inline void clearOutsideTheSweep(const PixelSink& sink, const Prepared& p) {
    const Layout& layout = p.layout;
    if (p.endCleared) {
        for (std::int64_t y = p.top; y <= p.lastStripRow; ++y) {
            *pixelAddress(sink, static_cast<std::int32_t>(layout.end),
                          static_cast<std::int32_t>(y)) &= ~topByte;
        }
    }
    if (p.last > p.lastStripRow && p.last >= p.top) {
        for (int i = 0; i < layout.count; ++i) {
            const Piece& piece = layout.pieces[i];
            if (piece.source >= 0) {
                continue;
            }
            std::uint32_t* at = pixelAddress(sink, piece.first, static_cast<std::int32_t>(p.last));
            for (int k = 0; k < piece.count; ++k) {
                at[k] &= ~topByte;
            }
        }
    }
}

// Whether the shadow's sweep is the text's moved one column right and one
// row down: the same pieces, each moved, over as many columns and rows.
bool sweepMovedByOne(const Prepared& shadow, const Prepared& text) {
    const Layout& s = shadow.layout;
    const Layout& t = text.layout;
    if (shadow.left != text.left + 1 || shadow.width != text.width || shadow.top != text.top + 1 ||
        shadow.lastStripRow != text.lastStripRow + 1 || s.count != t.count) {
        return false;
    }
    for (int i = 0; i < t.count; ++i) {
        const Piece& a = s.pieces[i];
        const Piece& b = t.pieces[i];
        if (a.first != b.first + 1 || a.count != b.count || a.source != b.source) {
            return false;
        }
    }
    return true;
}

} // namespace

TextRowsWay drawTextRows(Canvas& canvas, const TextPlacement& at, const char* text,
                         const Font& font, std::uint32_t flags, Color colour) {
    Prepared p;
    if (!prepare(canvas, at, text, font, p)) {
        return RowsDeclined;
    }
    const PixelSink& sink = canvas.sink;
    // The rows are often out of the cache, a fill of the panel having just
    // swept past them; asked for now, they arrive while the ink is gathered.
    if (p.width > 0) {
        for (std::int64_t y = p.top; y <= p.last; ++y) {
            const char* row = reinterpret_cast<const char*>(pixelAddress(
                sink, static_cast<std::int32_t>(p.left), static_cast<std::int32_t>(y)));
            _mm_prefetch(row, _MM_HINT_T0);
            _mm_prefetch(row + p.width * 4 - 4, _MM_HINT_T0);
        }
    }
    const Sweep sweep = sweepOf(sink, p, font, at, flags, colour);
    const bool ink = sweepInk(sweep);
    if (!ink && p.width > 0) {
        sweepCoverage(sweep);
    }
    clearOutsideTheSweep(sink, p);
    return ink ? RowsFromInk : RowsFromCoverage;
}

// The shadow's pixels outside its sweep only lose their top bytes, and
// neither sweep's result depends on the top byte it finds: so the shadow's
// clearing can come first, then both sweeps at once, then the text's.
TextRowsWay drawTextRowsWithShadow(Canvas& canvas, const TextPlacement& shadowAt,
                                   const TextPlacement& at, const char* text, const Font& font,
                                   std::uint32_t flags, Color colour) {
    Prepared shadow;
    Prepared main;
    if (inkOf(font) == nullptr || !prepare(canvas, shadowAt, text, font, shadow) ||
        !prepare(canvas, at, text, font, main) || !sweepMovedByOne(shadow, main)) {
        return RowsDeclined;
    }
    const PixelSink& sink = canvas.sink;
    const Sweep shadowSweep = sweepOf(sink, shadow, font, shadowAt, 0, 0);
    const Sweep mainSweep = sweepOf(sink, main, font, at, flags, colour);
    if (!inkFitsWithShadow(shadowSweep, mainSweep)) {
        return RowsDeclined;
    }
    clearOutsideTheSweep(sink, shadow);
    sweepInkWithShadow(shadowSweep, mainSweep);
    clearOutsideTheSweep(sink, main);
    return RowsFromInk;
}
