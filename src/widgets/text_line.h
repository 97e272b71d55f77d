// The one line of text that labels and text boxes show: placed by its
// alignment in the view, kept from starting left of it, with a black shadow
// under light colours and an optional gradient fill.
#pragma once

#include <cstdint>

#include "pixels/color.h"
#include "widgets/rect.h"

class Canvas;
struct Font;

struct TextLine {
    const char* text;
    const Font* font;
    Color textColor;
    // 0 left or top, 1 centred, 2 right or bottom.
    std::uint8_t hAlign;
    std::uint8_t vAlign;
    // Bits 16..23 of drawText's flags; 4 also selects the gradient fill.
    std::uint8_t textFlags;
    bool shadow;
    std::int32_t offsetX;
    std::int32_t offsetY;
};

// Between beginDraw and endDraw.
void drawTextLine(Canvas& canvas, const Rect& bounds, const TextLine& line);

// A copy the caller owns (delete[]), or null for a null text.
char* copyText(const char* text);
