// The parts of drawTextRows shared by its two ways of drawing a text's rows:
// the pieces the coverage pass would draw, and what one call draws. Each way
// lives in a file of its own: through a coverage buffer (text_coverage.cpp)
// or from a bit of ink per pixel (text_ink.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/canvas.h"
#include "draw/text_placement.h"

class Image;
struct FontInk;

namespace text_rows {

// Longer texts or wider rows are drawn in passes.
constexpr int maxPieces = 256;
constexpr int maxRowWidth = 1024;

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

// What one call draws, worked out once for both ways of drawing its rows.
struct Sweep {
    const PixelSink& sink;
    const Layout& layout;
    const Image& strip;
    // The font's ink bits, read instead of the strip; null: none.
    const FontInk* ink;
    const TextPlacement& at;
    std::int32_t left;
    std::int64_t width;
    // Rows top..lastStripRow, those the strip reaches.
    std::int64_t top;
    std::int64_t lastStripRow;
    bool colourPass;
    std::uint32_t colour;
};

// The rows from the layout's coverage laid out in a buffer, a band of rows
// at a time, and combined with the destination by both stages at once.
void sweepCoverage(const Sweep& s);
// The rows from ink bits; false, having drawn nothing, when the strip has
// other coverage or the bits would not fit.
bool sweepInk(const Sweep& s);

// Whether sweepInkWithShadow can draw the two: a black shadow, a font with
// ink bits, and the text's bits, with room for the shadow's column past
// them, fitting.
bool inkFitsWithShadow(const Sweep& shadow, const Sweep& text);
// The shadow's sweep, then the text's, in one, for a shadow whose sweep is
// the text's moved one column right and one row down: the shadow's bits are
// the text's, moved.
void sweepInkWithShadow(const Sweep& shadow, const Sweep& text);

} // namespace text_rows
