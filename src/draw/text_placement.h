// Where a drawText call puts its text, worked out once and shared by the two
// ways of drawing it (text.cpp, text_rows.cpp).
#pragma once

#include <cstdint>

#include "draw/font.h"

struct TextPlacement {
    // The (possibly centred) start: the pen's first column and the top row.
    int x0;
    int y0;
    // A glyph whose last column reaches `right` is not drawn; the coverage
    // pass covers rows y0..bottom and the colour pass rows y0..bottom - 1.
    int right;
    int bottom;
};

TextPlacement placeText(int x0, int y0, int x1, int y1, const char* text, const Font& font,
                        std::uint32_t flags);
