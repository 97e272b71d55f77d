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
