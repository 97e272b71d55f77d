// The built-in fonts' strips hold only full and no coverage. A row of such
// coverage is a bit per column, and each pixel then becomes either the
// colour or the destination with its top byte cleared: the bits are gathered
// from the strip first and the pixels combined from them directly, with no
// buffer whose stores the next loads would have to wait for. Only a space's
// columns are ever drawn over by a later piece, and a space leaves no
// coverage, so a row's bits are just its glyphs' bits or-ed together.
#include "draw/text_sweep.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "draw/font.h"
#include "draw/memory_access.h"
#include "draw/pixel_simd.h"
#include "pixels/image.h"

namespace text_rows {

namespace {

// A row's ink bits are kept in words of the machine's own size, so that a
// 32-bit target does no 64-bit shifts or ors.
using InkWord = std::uintptr_t;
constexpr int wordBits = static_cast<int>(sizeof(InkWord)) * 8;
constexpr int wordShift = wordBits == 64 ? 6 : 5;
static_assert(wordBits == 1 << wordShift, "ink words of 32 or 64 bits");

// Glyph columns are read for the ink bits in chunks of up to eight, each
// inside one word of a row's bits.
constexpr int chunkWidth = 8;
// The ink bits on the stack: every row the strip reaches at once, with room
// counted in 64-bit words whatever the word size, so that both sizes take
// the same texts.
constexpr int inkRoom64 = 512;
constexpr int inkWords = inkRoom64 * 64 / wordBits;

static_assert(std::endian::native == std::endian::little, "ink rows are read by bytes");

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
    for (int n = 0; n <= chunkWidth; ++n) {
        for (int j = 0; j < 16; ++j) {
            t.bytes[n][j] = (j & 7) < n ? 0xFF : 0;
        }
    }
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
    InkWord* bits;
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
inline void inkChunk(const std::uint32_t* from, std::ptrdiff_t stride, InkWord* word,
                     std::ptrdiff_t wordsPerRow, std::ptrdiff_t pairs, bool odd, int n, int shift,
                     __m128i& grey) {
    const __m128i used = _mm_load_si128(reinterpret_cast<const __m128i*>(chunkLanes.bytes[n]));
    const InkWord* const lastPair = word + pairs;
    for (; word != lastPair; word += 2 * wordsPerRow, from += 2 * stride) {
        const std::uint32_t ink = inkOfTwoRows(from, from + stride, used, grey);
        word[0] |= static_cast<InkWord>(ink & 0xFFu) << shift;
        word[wordsPerRow] |= static_cast<InkWord>(ink >> 8) << shift;
    }
    if (odd) {
        const std::uint32_t ink = inkOfTwoRows(from, from, used, grey);
        word[0] |= static_cast<InkWord>(ink & 0xFFu) << shift;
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
        const int n = std::min({piece.count - k, chunkWidth, wordBits - (column & (wordBits - 1))});
        const std::ptrdiff_t source = piece.source + k;
        const std::uint32_t* from = to.firstRow + source;
        InkWord* word = to.bits + (column >> wordShift);
        const int shift = column & (wordBits - 1);
        k += n;
        if (source <= to.lastChunk) {
            inkChunk(from, to.stride, word, to.wordsPerRow, (to.rows / 2) * 2 * to.wordsPerRow,
                     (to.rows & 1) != 0, n, shift, greyLanes);
            continue;
        }
        for (int r = 0; r < to.rows; ++r, from += to.stride, word += to.wordsPerRow) {
            *word |= static_cast<InkWord>(inkOfPixels(from, n, grey)) << shift;
        }
    }
    grey = grey || !noGrey(greyLanes);
    return !grey;
}

// The ink of rows r0..r0 + rows - 1, row k at bits + k * wordsPerRow and bit
// 0 at canvas column `left`; false, with the bits unusable, when some pixel
// used has coverage other than full or none. Kept out of line: the caller's
// values would crowd the registers the loops need.
[[gnu::noinline]] bool fillInk(InkWord* bits, int wordsPerRow, std::int32_t left,
                               const Layout& layout, const Image& strip, int r0, int rows) {
    const std::ptrdiff_t stride = strip.width;
    const InkRows to{bits, wordsPerRow, left, strip.pixels + r0 * stride, stride, rows,
                     // Whole chunks may read past a glyph but not past the strip.
                     stride * (strip.height - r0 - rows + 1) - chunkWidth};
    std::fill(bits, bits + static_cast<std::ptrdiff_t>(rows) * wordsPerRow, InkWord{0});
    bool binary = true;
    __m128i greyLanes = _mm_setzero_si128();
    const std::uint32_t* const firstRow = to.firstRow;
    const std::ptrdiff_t lastChunk = to.lastChunk;
    const std::ptrdiff_t pairs = (rows / 2) * 2 * static_cast<std::ptrdiff_t>(wordsPerRow);
    const bool odd = (rows & 1) != 0;
    const Piece* const end = layout.pieces + layout.count;
    for (const Piece* piece = layout.pieces; piece != end; ++piece) {
        const std::ptrdiff_t source = piece->source;
        if (source < 0) {
            continue;
        }
        // Mostly a glyph is one chunk.
        const int column = piece->first - left;
        const int count = piece->count;
        if (count <= chunkWidth && (column & (wordBits - 1)) + count <= wordBits &&
            source <= lastChunk) {
            inkChunk(firstRow + source, stride, bits + (column >> wordShift), wordsPerRow, pairs,
                     odd, count, column & (wordBits - 1), greyLanes);
            continue;
        }
        binary = inkOfPiece(to, *piece) && binary;
    }
    binary = binary && noGrey(greyLanes);
    return binary;
}

// fillInk from the font's ink bits, which hold only full and no coverage,
// into bits already cleared: a piece's row is one read of the bits from its
// strip column, moved to its canvas column by one shift, and split across
// two words where it straddles them.
[[gnu::noinline]] void fillInkFromFont(InkWord* bits, int wordsPerRow, std::int32_t left,
                                       const Layout& layout, const FontInk& ink, int r0, int rows) {
    const std::uint8_t* const firstRow = ink.rows[r0];
    const Piece* const end = layout.pieces + layout.count;
    for (const Piece* piece = layout.pieces; piece != end; ++piece) {
        const std::ptrdiff_t source = piece->source;
        if (source < 0) {
            continue;
        }
        // A piece is at most a glyph, so its row fits one read: the read's
        // bits `skip` on are the piece's, and they go to bits `shift` on.
        const int column = piece->first - left;
        const int shift = column & (wordBits - 1);
        const int skip = static_cast<int>(source & 7);
        const InkWord used = ((InkWord{1} << piece->count) - 1) << skip;
        const std::uint8_t* from = firstRow + (source >> 3);
        InkWord* word = bits + (column >> wordShift);
        const std::ptrdiff_t toRow = wordsPerRow;
        const auto rowBits = [&](const std::uint8_t* at) {
            std::uint32_t v;
            std::memcpy(&v, at, sizeof v);
            return static_cast<InkWord>(v) & used;
        };
        const std::uint8_t* const last = from + rows * FontInk::rowBytes;
        if (shift < skip) {
            // Moved down, the bits stay inside the word.
            const int by = skip - shift;
            for (; from != last; from += FontInk::rowBytes, word += toRow) {
                *word |= rowBits(from) >> by;
            }
        } else if (shift + piece->count <= wordBits) {
            const int by = shift - skip;
            for (; from != last; from += FontInk::rowBytes, word += toRow) {
                *word |= rowBits(from) << by;
            }
        } else {
            // Straddling, so moved up by at least one.
            const int by = shift - skip;
            for (; from != last; from += FontInk::rowBytes, word += toRow) {
                const InkWord v = rowBits(from);
                word[0] |= v << by;
                word[1] |= v >> (wordBits - by);
            }
        }
    }
}

// Four pixels' worth of a lane pattern for each four bits of ink: lane k
// from the first entry where bit k is clear, from the second where it is set.
struct InkBlocks {
    alignas(16) std::uint32_t lanes[16][4];
};

constexpr InkBlocks makeInkBlocks(std::uint32_t clear, std::uint32_t set) {
    InkBlocks t{};
    for (int m = 0; m < 16; ++m) {
        for (int k = 0; k < 4; ++k) {
            t.lanes[m][k] = ((m >> k) & 1) != 0 ? set : clear;
        }
    }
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
inline std::uint32_t inkFrom(const InkWord* row, std::ptrdiff_t at) {
    std::uint32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(row) + (at >> 3), sizeof v);
    return v >> (at & 7);
}

// Rows of n pixels from their ink bits, rowStep apart from `row` on, each
// with wordsPerRow words of bits; the first `coloured` are under the colour
// pass, with `inked` what an inked pixel there becomes. n is at most what a
// row of bits holds, so the columns need no more than a pointer's width,
// which keeps the 32-bit target out of 64-bit arithmetic.
// Inlined into each caller, whose rows, colours and widths it then knows.
[[gnu::always_inline]] inline void combineInk(std::uint32_t* row, std::ptrdiff_t rowStep,
                                              const InkWord* bits, int wordsPerRow, int rows,
                                              int coloured, std::ptrdiff_t n,
                                              const InkBlocks& inked) {
    for (int r = 0; r < rows; ++r, row += rowStep, bits += wordsPerRow) {
        const InkBlocks& kept = r < coloured ? keptWhereInked : keptEverywhere;
        const InkBlocks& added = r < coloured ? inked : fullTop;
        std::ptrdiff_t i = 0;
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
            const std::ptrdiff_t t = n - 4;
            const __m128i lastPixels = load(row + t);
            const std::uint32_t lastInk = inkFrom(bits, t);
            for (; i + 16 <= n; i += 16) {
                const std::uint32_t w = inkFrom(bits, i);
                block(row + i, load(row + i), (w << 4) & 0xF0u);
                block(row + i + 4, load(row + i + 4), w & 0xF0u);
                block(row + i + 8, load(row + i + 8), (w >> 4) & 0xF0u);
                block(row + i + 12, load(row + i + 12), (w >> 8) & 0xF0u);
            }
            for (std::uint32_t w = inkFrom(bits, i); i + 4 <= n; i += 4, w >>= 4) {
                block(row + i, load(row + i), (w << 4) & 0xF0u);
            }
            if ((n & 3) != 0) {
                block(row + t, lastPixels, (lastInk << 4) & 0xF0u);
            }
            continue;
        }
        for (; i < n; ++i) {
            const std::uint32_t ink = inkFrom(bits, i) & 1u;
            row[i] = (row[i] & kept.lanes[ink][0]) | added.lanes[ink][0];
        }
    }
}

// One row of n pixels as combineInk combines it, but each pixel and-ed with
// `kept`'s pattern for its bit of keptBits and or-ed with `added`'s for its
// bit of addedBits.
void combineFromTwoInks(std::uint32_t* row, const InkWord* keptBits, const InkWord* addedBits,
                        std::ptrdiff_t n, const InkBlocks& kept, const InkBlocks& added) {
    std::ptrdiff_t i = 0;
    if (n >= 4) {
        const auto load = [](const std::uint32_t* at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        };
        const auto block = [&](std::uint32_t* at, __m128i d, std::uint32_t keptOffset,
                               std::uint32_t addedOffset) {
            const __m128i out = _mm_or_si128(_mm_and_si128(d, inkBlock(kept, keptOffset)),
                                             inkBlock(added, addedOffset));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), out);
        };
        // The last few pixels as the row's last block of four, as in
        // combineInk.
        const std::ptrdiff_t t = n - 4;
        const __m128i lastPixels = load(row + t);
        const std::uint32_t lastKept = inkFrom(keptBits, t);
        const std::uint32_t lastAdded = inkFrom(addedBits, t);
        for (; i + 16 <= n; i += 16) {
            const std::uint32_t k = inkFrom(keptBits, i);
            const std::uint32_t a = inkFrom(addedBits, i);
            block(row + i, load(row + i), (k << 4) & 0xF0u, (a << 4) & 0xF0u);
            block(row + i + 4, load(row + i + 4), k & 0xF0u, a & 0xF0u);
            block(row + i + 8, load(row + i + 8), (k >> 4) & 0xF0u, (a >> 4) & 0xF0u);
            block(row + i + 12, load(row + i + 12), (k >> 8) & 0xF0u, (a >> 8) & 0xF0u);
        }
        std::uint32_t k = inkFrom(keptBits, i);
        std::uint32_t a = inkFrom(addedBits, i);
        for (; i + 4 <= n; i += 4, k >>= 4, a >>= 4) {
            block(row + i, load(row + i), (k << 4) & 0xF0u, (a << 4) & 0xF0u);
        }
        if ((n & 3) != 0) {
            block(row + t, lastPixels, (lastKept << 4) & 0xF0u, (lastAdded << 4) & 0xF0u);
        }
        return;
    }
    for (; i < n; ++i) {
        const std::uint32_t k = inkFrom(keptBits, i) & 1u;
        const std::uint32_t a = inkFrom(addedBits, i) & 1u;
        row[i] = (row[i] & kept.lanes[k][0]) | added.lanes[a][0];
    }
}

// What an inked pixel under a sweep's colour pass becomes.
const InkBlocks& inkedUnder(const Sweep& s, InkBlocks& made) {
    if ((s.colour & ~topByte) == 0) {
        return fullTop;
    }
    colourWhereInked(topByte | s.colour, made);
    return made;
}

// Words in a row of the text's bits with room for the shadow's column past
// them and a spare word, for inkFrom.
std::int64_t wordsWithShadow(std::int64_t width, int bitsPerWord) {
    return (width + 1 + bitsPerWord - 1) / bitsPerWord + 1;
}

constexpr int movedWords = static_cast<int>((maxRowWidth + 1 + wordBits - 1) / wordBits + 1);

} // namespace

// Rows top..lastStripRow from ink bits; false, having drawn nothing, when the
// strip has other coverage or the bits would not fit.
bool sweepInk(const Sweep& s) {
    const std::int64_t rows = s.lastStripRow - s.top + 1;
    if (s.width <= 0 || rows <= 0) {
        return true;
    }
    // A spare word past each row's bits, for inkFrom. Whether the bits fit
    // is asked in 64-bit words: a row takes at most twice as many words of
    // 32 bits plus its spare one, so what fits in 64-bit words fits in both.
    if (rows * ((s.width + 63) / 64 + 1) > inkRoom64) {
        return false;
    }
    const std::int64_t wordsPerRow = (s.width + wordBits - 1) / wordBits + 1;
    InkWord bits[inkWords];
    const int r0 = static_cast<int>(s.top - s.at.y0);
    if (s.ink) {
        std::fill(bits, bits + rows * wordsPerRow, InkWord{0});
        fillInkFromFont(bits, static_cast<int>(wordsPerRow), s.left, s.layout, *s.ink, r0,
                        static_cast<int>(rows));
    } else if (!fillInk(bits, static_cast<int>(wordsPerRow), s.left, s.layout, s.strip, r0,
                        static_cast<int>(rows))) {
        return false;
    }
    // The colour pass reaches rows y0..bottom - 1.
    const std::int64_t coloured =
        s.colourPass ? std::clamp<std::int64_t>(s.at.bottom - s.top, 0, rows) : 0;
    const bool coloursLow = coloured > 0 && (s.colour & ~topByte) != 0;
    InkBlocks inked;
    if (coloursLow) {
        colourWhereInked(topByte | s.colour, inked);
    }
    combineInk(pixelAddress(s.sink, s.left, static_cast<std::int32_t>(s.top)), s.sink.rowStep, bits,
               static_cast<int>(wordsPerRow), static_cast<int>(rows), static_cast<int>(coloured),
               static_cast<std::ptrdiff_t>(s.width), coloursLow ? inked : fullTop);
    return true;
}

bool inkFitsWithShadow(const Sweep& shadow, const Sweep& text) {
    if (!text.ink || (shadow.colour & ~topByte) != 0) {
        return false;
    }
    const std::int64_t rows = text.lastStripRow - text.top + 1;
    // Asked in 64-bit words, as sweepInk asks.
    return text.width <= 0 || rows <= 0 || rows * wordsWithShadow(text.width, 64) <= inkRoom64;
}

// Row r of the shadow's sweep is row r - 1 of the text's bits, one column
// right. Where both sweeps reach a pixel, the text's keeps nothing of the top
// byte the shadow's leaves and takes the low bytes it leaves: the
// destination's, or none where the shadow's colour pass inked the pixel
// black. So a pixel under the text's colour pass keeps its low bytes unless
// inked by either, one on a text row below that pass unless inked by the
// shadow's, and either gets what the text's ink adds.
void sweepInkWithShadow(const Sweep& shadow, const Sweep& text) {
    if (text.width <= 0 || text.lastStripRow < text.top) {
        return;
    }
    // As few as inkFitsWithShadow lets through, so a pointer's width holds
    // them.
    const int rows = static_cast<int>(text.lastStripRow - text.top + 1);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.width);
    const int wordsPerRow = static_cast<int>(wordsWithShadow(text.width, wordBits));
    InkWord bits[inkWords];
    std::fill(bits, bits + rows * wordsPerRow, InkWord{0});
    fillInkFromFont(bits, wordsPerRow, text.left, text.layout, *text.ink,
                    static_cast<int>(text.top - text.at.y0), rows);
    InkBlocks madeForText;
    InkBlocks madeForShadow;
    const InkBlocks& textInked = inkedUnder(text, madeForText);
    const InkBlocks& shadowInked = inkedUnder(shadow, madeForShadow);
    const PixelSink& sink = text.sink;
    InkWord moved[movedWords];
    const std::int32_t top = static_cast<std::int32_t>(text.top);
    for (int r = 0; r <= rows; ++r) {
        const std::int32_t y = top + r;
        const bool textRow = r < rows;
        const bool shadowRow = r > 0;
        const InkWord* const textBits = bits + r * wordsPerRow;
        const bool textColoured = textRow && text.colourPass && y < text.at.bottom;
        const bool shadowColoured = shadowRow && shadow.colourPass && y < shadow.at.bottom;
        if (shadowRow) {
            const InkWord* const above = textBits - wordsPerRow;
            InkWord carry = 0;
            for (int i = 0; i < wordsPerRow; ++i) {
                moved[i] = (above[i] << 1) | carry;
                carry = above[i] >> (wordBits - 1);
            }
        }
        if (textRow) {
            std::uint32_t* const to = pixelAddress(sink, text.left, y);
            if (!shadowColoured) {
                combineInk(to, 0, textBits, wordsPerRow, 1, textColoured ? 1 : 0, n, textInked);
            } else if (textColoured) {
                // The text's ink lies in its own columns, so the shadow's
                // column past them keeps its bit.
                for (int i = 0; i < wordsPerRow; ++i) {
                    moved[i] |= textBits[i];
                }
                combineFromTwoInks(to, moved, textBits, n, keptWhereInked, textInked);
            } else {
                combineFromTwoInks(to, moved, textBits, n, keptWhereInked, fullTop);
            }
        }
        if (!shadowRow) {
            continue;
        }
        const InkBlocks& kept = shadowColoured ? keptWhereInked : keptEverywhere;
        const InkBlocks& added = shadowColoured ? shadowInked : fullTop;
        if (textRow) {
            // The shadow's column past the text's.
            std::uint32_t* const p =
                pixelAddress(sink, text.left + static_cast<std::int32_t>(n), y);
            const std::uint32_t ink = inkFrom(moved, n) & 1u;
            *p = (*p & kept.lanes[ink][0]) | added.lanes[ink][0];
        } else {
            // The shadow's last row, below the text's.
            combineInk(pixelAddress(sink, text.left + 1, y), 0, textBits - wordsPerRow, wordsPerRow,
                       1, shadowColoured ? 1 : 0, n, shadowInked);
        }
    }
}

} // namespace text_rows
