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
//
// The built-in fonts' strips hold only full and no coverage. A row of such
// coverage is a bit per column, and each pixel then becomes either the
// colour or the destination with its top byte cleared: the bits are gathered
// from the strip first and the pixels combined from them directly, with no
// buffer whose stores the next loads would have to wait for. Only a space's
// columns are ever drawn over by a later piece, and a space leaves no
// coverage, so a row's bits are just its glyphs' bits or-ed together.
#include "draw/text_rows.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Glyph columns are read for the ink bits in chunks of up to eight, each
// inside one word of a row's bits.
constexpr int chunkWidth = 8;
// Words of ink bits, on the stack: every row the strip reaches at once.
constexpr int inkWords = 512;

static_assert(std::endian::native == std::endian::little, "ink rows are read by bytes");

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
    // Copies, which the stores into `out` cannot change.
    const std::int64_t right = at.right;
    const std::int64_t spaceWidth = font.spaceWidth;
    const std::int64_t stripWidth = font.image.width;
    Piece* piece = out.pieces;
    const Piece* const lastPiece = out.pieces + maxPieces;
    std::int64_t x = at.x0;
    std::int64_t lastSpaceEnd = 0;
    bool anySpace = false;
    const char* p = text;
    for (; *p; ++p) {
        const int glyph = glyphIndexOf(*p);
        const std::int64_t pen = x;
        std::int64_t end;
        std::ptrdiff_t source = -1;
        if (glyph < 0) {
            if (x + spaceWidth >= right)
                break;
            end = x + spaceWidth + 1;
            x += spaceWidth;
            lastSpaceEnd = x;
            anySpace = true;
        } else {
            const int width = font.glyphWidth[glyph];
            end = x + width;
            if (end - 1 >= right)
                break;
            const int offset = font.glyphOffset[glyph];
            if (offset < 0 || offset + width > stripWidth)
                return false;
            x = end;
            source = offset;
        }
        const std::int64_t first = std::max<std::int64_t>(pen, 0);
        end = std::min(end, clipWidth);
        if (first >= end)
            continue;
        if (piece == lastPiece)
            return false;
        *piece++ = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(end - first),
                    static_cast<std::ptrdiff_t>(source < 0 ? -1 : source + (first - pen))};
    }
    out.count = static_cast<int>(piece - out.pieces);
    out.stop = p;
    out.end = x;
    out.spaceAtEnd = anySpace && lastSpaceEnd == x;
    return true;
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
    for (; i < n; ++i)
        row[i] = combined(coverage[i], row[i], colouring, colour);
}

// What one call draws, worked out once for both ways of drawing its rows.
struct Sweep {
    const PixelSink& sink;
    const Layout& layout;
    const Image& strip;
    const TextPlacement& at;
    std::int32_t left;
    std::int64_t width;
    // Rows top..lastStripRow, those the strip reaches.
    std::int64_t top;
    std::int64_t lastStripRow;
    bool colourPass;
    std::uint32_t colour;
};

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

// Whether a top byte is coverage other than full or none.
inline bool isGrey(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    return alpha != 0 && alpha != 0xFF;
}

// Bit k of the result is the ink of from[k], for k < n; `grey` is set by a
// pixel the bits cannot hold.
std::uint32_t inkOfPixels(const std::uint32_t* from, int n, bool& grey) {
    std::uint32_t bits = 0;
    for (int k = 0; k < n; ++k) {
        grey = grey || isGrey(from[k]);
        bits |= (from[k] >> 31) << k;
    }
    return bits;
}

// Bytes j and 8 + j all ones for j < n, the columns a chunk of n uses.
struct ChunkLanes {
    alignas(16) std::uint8_t bytes[chunkWidth + 1][16];
};

constexpr ChunkLanes makeChunkLanes() {
    ChunkLanes t{};
    for (int n = 0; n <= chunkWidth; ++n)
        for (int j = 0; j < 16; ++j)
            t.bytes[n][j] = (j & 7) < n ? 0xFF : 0;
    return t;
}

constexpr ChunkLanes chunkLanes = makeChunkLanes();

// The top bytes of eight pixels as signed 16-bit values.
inline __m128i alphaOfEight(const std::uint32_t* from) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4));
    return _mm_packs_epi32(_mm_srai_epi32(a, 24), _mm_srai_epi32(b, 24));
}

// The ink of the used ones of eight pixels from a (bits 0..7) and eight from
// b (bits 8..15). Their top bytes become signed bytes, -1 for full coverage
// and 0 for none, whose sign bits are the ink; one more than such a byte is
// 0 or 1, so a byte of `grey` above 1 marks a pixel of other coverage.
inline std::uint32_t inkOfTwoRows(const std::uint32_t* a, const std::uint32_t* b, __m128i used,
                                  __m128i& grey) {
    const __m128i alpha = _mm_and_si128(used, _mm_packs_epi16(alphaOfEight(a), alphaOfEight(b)));
    grey = _mm_or_si128(grey, _mm_add_epi8(alpha, _mm_set1_epi8(1)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(alpha));
}

// Where fillInk reads and writes.
struct InkRows {
    std::uint64_t* bits;
    std::ptrdiff_t wordsPerRow;
    std::int32_t left;
    const std::uint32_t* firstRow; // the strip's first row read
    std::ptrdiff_t stride;
    int rows;
    // Chunks whose source index is at most this may be read in whole.
    std::ptrdiff_t lastChunk;
};

// All rows of one chunk of n columns from `from`, two at a time, into the
// rows' words from `word` on, at `shift`; `pairs` words on past `word` is
// where the pairs of rows end.
inline void inkChunk(const std::uint32_t* from, std::ptrdiff_t stride, std::uint64_t* word,
                     std::ptrdiff_t wordsPerRow, std::ptrdiff_t pairs, bool odd, int n, int shift,
                     __m128i& grey) {
    const __m128i used = _mm_load_si128(reinterpret_cast<const __m128i*>(chunkLanes.bytes[n]));
    const std::uint64_t* const lastPair = word + pairs;
    for (; word != lastPair; word += 2 * wordsPerRow, from += 2 * stride) {
        const std::uint32_t ink = inkOfTwoRows(from, from + stride, used, grey);
        word[0] |= static_cast<std::uint64_t>(ink & 0xFFu) << shift;
        word[wordsPerRow] |= static_cast<std::uint64_t>(ink >> 8) << shift;
    }
    if (odd) {
        const std::uint32_t ink = inkOfTwoRows(from, from, used, grey);
        word[0] |= static_cast<std::uint64_t>(ink & 0xFFu) << shift;
    }
}

// Whether no byte of what inkOfTwoRows gathered in `grey` marks a pixel.
inline bool noGrey(__m128i grey) {
    const __m128i over = _mm_and_si128(grey, _mm_set1_epi8(static_cast<char>(0xFE)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) == 0xFFFF;
}

// A piece fillInk's loop leaves: cut into chunks that lie inside one word
// and have at most chunkWidth columns, each read in whole where the strip
// allows. False when a pixel has coverage the bits cannot hold.
[[gnu::noinline]] bool inkOfPiece(const InkRows to, const Piece& piece) {
    bool grey = false;
    __m128i greyLanes = _mm_setzero_si128();
    for (int k = 0; k < piece.count;) {
        const int column = piece.first - to.left + k;
        const int n = std::min({piece.count - k, chunkWidth, 64 - (column & 63)});
        const std::ptrdiff_t source = piece.source + k;
        const std::uint32_t* from = to.firstRow + source;
        std::uint64_t* word = to.bits + (column >> 6);
        const int shift = column & 63;
        k += n;
        if (source <= to.lastChunk) {
            inkChunk(from, to.stride, word, to.wordsPerRow, (to.rows / 2) * 2 * to.wordsPerRow,
                     (to.rows & 1) != 0, n, shift, greyLanes);
            continue;
        }
        for (int r = 0; r < to.rows; ++r, from += to.stride, word += to.wordsPerRow)
            *word |= static_cast<std::uint64_t>(inkOfPixels(from, n, grey)) << shift;
    }
    grey = grey || !noGrey(greyLanes);
    return !grey;
}

// The ink of rows r0..r0 + rows - 1, row k at bits + k * wordsPerRow and bit
// 0 at canvas column `left`; false, with the bits unusable, when some pixel
// used has coverage other than full or none. Kept out of line: the caller's
// values would crowd the registers the loops need.
[[gnu::noinline]] bool fillInk(std::uint64_t* bits, int wordsPerRow, std::int32_t left,
                               const Layout& layout, const Image& strip, int r0, int rows) {
    const std::ptrdiff_t stride = strip.width;
    const InkRows to{bits, wordsPerRow, left, strip.pixels + r0 * stride, stride, rows,
                     // Whole chunks may read past a glyph but not past the strip.
                     stride * (strip.height - r0 - rows + 1) - chunkWidth};
    std::fill(bits, bits + static_cast<std::ptrdiff_t>(rows) * wordsPerRow, std::uint64_t{0});
    bool binary = true;
    __m128i greyLanes = _mm_setzero_si128();
    const std::uint32_t* const firstRow = to.firstRow;
    const std::ptrdiff_t lastChunk = to.lastChunk;
    const std::ptrdiff_t pairs = (rows / 2) * 2 * static_cast<std::ptrdiff_t>(wordsPerRow);
    const bool odd = (rows & 1) != 0;
    const Piece* const end = layout.pieces + layout.count;
    for (const Piece* piece = layout.pieces; piece != end; ++piece) {
        const std::ptrdiff_t source = piece->source;
        if (source < 0)
            continue;
        // Mostly a glyph is one chunk.
        const int column = piece->first - left;
        const int count = piece->count;
        if (count <= chunkWidth && (column & 63) + count <= 64 && source <= lastChunk) {
            inkChunk(firstRow + source, stride, bits + (column >> 6), wordsPerRow, pairs, odd,
                     count, column & 63, greyLanes);
            continue;
        }
        binary = inkOfPiece(to, *piece) && binary;
    }
    binary = binary && noGrey(greyLanes);
    return binary;
}

// Four pixels' worth of a lane pattern for each four bits of ink: lane k
// from the first entry where bit k is clear, from the second where it is set.
struct InkBlocks {
    alignas(16) std::uint32_t lanes[16][4];
};

constexpr InkBlocks makeInkBlocks(std::uint32_t clear, std::uint32_t set) {
    InkBlocks t{};
    for (int m = 0; m < 16; ++m)
        for (int k = 0; k < 4; ++k)
            t.lanes[m][k] = ((m >> k) & 1) != 0 ? set : clear;
    return t;
}

// A pixel becomes its destination and-ed with a `kept` pattern and or-ed
// with an `added` one. Without ink it keeps its low bytes; with ink it keeps
// nothing under the colour pass, or its low bytes under a full top byte on
// a row the colour pass does not reach.
constexpr InkBlocks keptWhereInked = makeInkBlocks(~topByte, 0);
constexpr InkBlocks keptEverywhere = makeInkBlocks(~topByte, ~topByte);
constexpr InkBlocks fullTop = makeInkBlocks(0, topByte);

// What is or-ed in on an inked pixel under the colour pass.
void colourWhereInked(std::uint32_t colour, InkBlocks& t) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    for (int m = 0; m < 16; ++m) {
        const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(fullTop.lanes[m]));
        _mm_store_si128(reinterpret_cast<__m128i*>(t.lanes[m]),
                        _mm_and_si128(_mm_srai_epi32(lanes, 31), c));
    }
}

// `offset` is sixteen times a block's four bits of ink.
inline __m128i inkBlock(const InkBlocks& table, std::uint32_t offset) {
    return _mm_load_si128(
        reinterpret_cast<const __m128i*>(reinterpret_cast<const char*>(table.lanes) + offset));
}

// Bits from bit `at` of a row of ink on, at least 25 of them (the row has a
// spare word). A row's words are little-endian, so its bits are in byte
// order.
inline std::uint32_t inkFrom(const std::uint64_t* row, std::int64_t at) {
    std::uint32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(row) + (at >> 3), sizeof v);
    return v >> (at & 7);
}

// Rows of n pixels from their ink bits, rowStep apart from `row` on, each
// with wordsPerRow words of bits; the first `coloured` are under the colour
// pass, with `inked` what an inked pixel there becomes.
void combineInk(std::uint32_t* row, std::ptrdiff_t rowStep, const std::uint64_t* bits,
                int wordsPerRow, int rows, int coloured, std::int64_t n, const InkBlocks& inked) {
    for (int r = 0; r < rows; ++r, row += rowStep, bits += wordsPerRow) {
        const InkBlocks& kept = r < coloured ? keptWhereInked : keptEverywhere;
        const InkBlocks& added = r < coloured ? inked : fullTop;
        std::int64_t i = 0;
        if (n >= 4) {
            const auto load = [](const std::uint32_t* at) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            };
            const auto block = [&](std::uint32_t* at, __m128i d, std::uint32_t offset) {
                const __m128i out =
                    _mm_or_si128(_mm_and_si128(d, inkBlock(kept, offset)), inkBlock(added, offset));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), out);
            };
            // Each pixel's result depends only on its own value, and doing a
            // pixel twice gives what doing it once does. So the last few
            // pixels are done as the row's last block of four, from pixels
            // read before any is written.
            const std::int64_t t = n - 4;
            const __m128i lastPixels = load(row + t);
            const std::uint32_t lastInk = inkFrom(bits, t);
            for (; i + 16 <= n; i += 16) {
                const std::uint32_t w = inkFrom(bits, i);
                block(row + i, load(row + i), (w << 4) & 0xF0u);
                block(row + i + 4, load(row + i + 4), w & 0xF0u);
                block(row + i + 8, load(row + i + 8), (w >> 4) & 0xF0u);
                block(row + i + 12, load(row + i + 12), (w >> 8) & 0xF0u);
            }
            for (std::uint32_t w = inkFrom(bits, i); i + 4 <= n; i += 4, w >>= 4)
                block(row + i, load(row + i), (w << 4) & 0xF0u);
            if ((n & 3) != 0)
                block(row + t, lastPixels, (lastInk << 4) & 0xF0u);
            continue;
        }
        for (; i < n; ++i) {
            const std::uint32_t ink = inkFrom(bits, i) & 1u;
            row[i] = (row[i] & kept.lanes[ink][0]) | added.lanes[ink][0];
        }
    }
}

// Rows top..lastStripRow from ink bits; false, having drawn nothing, when the
// strip has other coverage or the bits would not fit.
bool sweepInk(const Sweep& s) {
    const std::int64_t rows = s.lastStripRow - s.top + 1;
    if (s.width <= 0 || rows <= 0)
        return true;
    // A spare word past each row's bits, for inkFrom.
    const std::int64_t wordsPerRow = (s.width + 63) / 64 + 1;
    if (rows * wordsPerRow > inkWords)
        return false;
    std::uint64_t bits[inkWords];
    if (!fillInk(bits, static_cast<int>(wordsPerRow), s.left, s.layout, s.strip,
                 static_cast<int>(s.top - s.at.y0), static_cast<int>(rows)))
        return false;
    // The colour pass reaches rows y0..bottom - 1.
    const std::int64_t coloured =
        s.colourPass ? std::clamp<std::int64_t>(s.at.bottom - s.top, 0, rows) : 0;
    const bool coloursLow = coloured > 0 && (s.colour & ~topByte) != 0;
    InkBlocks inked;
    if (coloursLow)
        colourWhereInked(topByte | s.colour, inked);
    combineInk(pixelAddress(s.sink, s.left, static_cast<std::int32_t>(s.top)), s.sink.rowStep, bits,
               static_cast<int>(wordsPerRow), static_cast<int>(rows), static_cast<int>(coloured),
               s.width, coloursLow ? inked : fullTop);
    return true;
}

} // namespace

TextRowsWay drawTextRows(Canvas& canvas, const TextPlacement& at, const char* text,
                         const Font& font, std::uint32_t flags, Color colour) {
    const PixelSink& sink = canvas.sink;
    const Image& strip = font.image;
    if (!runsTakeFastPath(canvas) || sink.head != nullptr || strip.pixels == nullptr ||
        strip.width <= 0 || strip.height <= 0 || strip.height < fontHeight(&font) ||
        font.spaceWidth < 0)
        return RowsDeclined;
    Layout layout;
    if (!layOut(at, text, font, sink.clipWidth, layout) ||
        meetsCanvas(sink, strip.pixels,
                    strip.pixels + static_cast<std::ptrdiff_t>(strip.width) * strip.height) ||
        meetsCanvas(sink, text, layout.stop + 1))
        return RowsDeclined;
    const std::int64_t left = std::max<std::int64_t>(at.x0, 0);
    const std::int64_t width = std::min<std::int64_t>(layout.end, sink.clipWidth) - left;
    if (width > maxRowWidth)
        return RowsDeclined;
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
    const Sweep sweep{sink,
                      layout,
                      strip,
                      at,
                      static_cast<std::int32_t>(left),
                      width,
                      top,
                      lastStripRow,
                      !(flags & TextNoColor),
                      colour};
    const bool ink = sweepInk(sweep);
    if (!ink && width > 0)
        sweepCoverage(sweep);
    if (endCleared) {
        // The column past the text, which only a space at its end reaches.
        for (std::int64_t y = top; y <= lastStripRow; ++y)
            *pixelAddress(sink, static_cast<std::int32_t>(layout.end),
                          static_cast<std::int32_t>(y)) &= ~topByte;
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
    return ink ? RowsFromInk : RowsFromCoverage;
}
