// drawText for the common case, a memory canvas with no stage of the caller's
// around the call: both passes done row by row in one sweep over the text's
// rectangle, with exactly the pixels the two passes through the chain give.
#pragma once

#include <cstdint>

#include "draw/canvas.h"
#include "draw/font.h"
#include "draw/text_placement.h"

// How a call went.
enum TextRowsWay {
    // Nothing was touched: stages on the chain, a canvas whose runs go
    // through its writer, a font whose glyphs do not lie inside its strip or
    // whose strip is shorter than the font, a strip or text in the canvas's
    // own pixels, or a text too long or too wide for the buffers.
    RowsDeclined,
    // Drawn through a buffer of the coverage, for strips with partial coverage.
    RowsFromCoverage,
    // Drawn from a bit per pixel, every pixel read having full or no coverage.
    RowsFromInk,
};

TextRowsWay drawTextRows(Canvas& canvas, const TextPlacement& at, const char* text,
                         const Font& font, std::uint32_t flags, Color colour);

// drawTextRows of the text's shadow (at shadowAt, flags 0, colour 0), then of
// the text, in one sweep over both: RowsFromInk, or RowsDeclined having
// drawn nothing. It takes the case of a label's shadow, whose sweep is the
// text's moved one column right and one row down, in a font with ink bits
// (FontInk).
TextRowsWay drawTextRowsWithShadow(Canvas& canvas, const TextPlacement& shadowAt,
                                   const TextPlacement& at, const char* text, const Font& font,
                                   std::uint32_t flags, Color colour);
