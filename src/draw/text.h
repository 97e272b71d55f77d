// Text in the built-in bitmap fonts, drawn in two passes through the canvas's
// operator chain: the glyphs' coverage goes into the destination's top byte,
// then the text's rectangle is filled with the colour blended by that byte.
// Callers that want another fill (a gradient) pass TextNoColor and draw it
// themselves under OpBlendDestAlpha.
#pragma once

#include <cstdint>

#include "draw/canvas.h"
#include "draw/font.h"

// Flags of drawText. The centring flags are whole bytes compared with 1.
constexpr std::uint32_t TextCenterH = 0x1;
constexpr std::uint32_t TextCenterV = 0x100;
// The box becomes exactly the text's extent; the box's right and bottom edges
// and the centring flags are ignored.
constexpr std::uint32_t TextFitBox = 1u << 17;
// Only the coverage pass runs.
constexpr std::uint32_t TextNoColor = 1u << 18;

// Draws text into the box (x0, y0)-(x1, y1) between beginDraw and endDraw. A
// glyph that would reach the box's right edge is dropped with everything
// after it. Returns the box's width from the (possibly centred) start, or the
// text width with TextFitBox; 0 for an empty text, which draws nothing.
int drawText(Canvas& canvas, int x0, int y0, int x1, int y1, const char* text, const Font* font,
             std::uint32_t flags, Color colour);

// drawText of the text's black shadow, one pixel down and right with flags
// 0, then of the text: the pixels of those two calls, drawn in one sweep
// over both where that gives them. Returns what the second call returns.
int drawTextWithShadow(Canvas& canvas, int x0, int y0, int x1, int y1, const char* text,
                       const Font* font, std::uint32_t flags, Color colour);

// drawText always done as its two passes of ordinary primitives through the
// chain, which is what drawText's pixels are defined by; drawText itself
// sweeps the rows once where that gives the same pixels. Tests compare the
// two.
int drawTextInPasses(Canvas& canvas, int x0, int y0, int x1, int y1, const char* text,
                     const Font* font, std::uint32_t flags, Color colour);
