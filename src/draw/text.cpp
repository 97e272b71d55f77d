/*
 * Places text in a box and draws it there. The drawing functions turn away null or empty text,
 * substitute the default font for a null one and have placeText settle the start and limits.
 * drawText and drawTextWithShadow then try a row sweep and fall back to the two passes when it
 * declines. The returned width comes from the placement, so dropped glyphs do not shorten it.
 */
#include "draw/text.h"

#include <algorithm>

#include "draw/text_placement.h"
#include "draw/text_rows.h"

namespace {

// The whole byte must equal 1: flags of 0x101 centre both ways, 0x3 neither.
bool byteIsOne(std::uint32_t flags, int shift) {
    return ((flags >> shift) & 0xFF) == 1;
}

// The two passes as ordinary primitives through the chain: any stages the
// caller pushed apply to both, after theirs.
void drawInPasses(Canvas& canvas, const TextPlacement& at, const char* text, const Font& f,
                  std::uint32_t flags, Color colour) {
    // Coverage pass: the glyph columns' top bytes land in the destination.
    int x = at.x0;
    {
        ScopedOp coverage(canvas, OpWriteAlpha, 0);
        for (const char* p = text; *p; ++p) {
            const int glyph = glyphIndexOf(*p);
            if (glyph < 0) {
                // The rectangle below includes its right edge, one column past the space's
                // advance, so that column must also lie left of the limit.
                if (x + f.spaceWidth >= at.right) {
                    break;
                }
                canvas.drawRect(x, at.y0, x + f.spaceWidth, at.bottom, true, 0);
                x += f.spaceWidth;
                continue;
            }
            const int next = x + f.glyphWidth[glyph];
            // With right at 20, an 8-wide glyph at 12 ends on column 19 and is drawn; at 13 it is
            // dropped.
            if (next - 1 >= at.right) {
                break;
            }
            canvas.copyPixels(x, at.y0, next - 1, at.bottom, f.image.pixels, f.image.width,
                              f.image.height, f.glyphOffset[glyph], 0);
            x = next;
        }
    }

    if (!(flags & TextNoColor)) {
        ScopedOp colouring(canvas, OpBlendDestAlpha, 0);
        // x is where the pen stopped, so dropped characters get no colour.
        canvas.drawRect(at.x0, at.y0, x - 1, at.bottom - 1, true, colour);
    }
}

} // namespace

TextPlacement placeText(int x0, int y0, int x1, int y1, const char* text, const Font& font,
                        std::uint32_t flags) {
    const int h = fontHeight(&font);
    if (flags & TextFitBox) {
        return {x0, y0, x0 + textWidth(text, &font), y0 + h};
    }
    // Only centring needs the width.
    if (byteIsOne(flags, 0)) {
        const int width = textWidth(text, &font);
        // Wider text keeps its left edge. A 40-wide text in a 100-wide box moves right by 30, and
        // x1 stays put.
        if (x1 - x0 > width) {
            x0 += (x1 - x0 - width) / 2;
        }
    }
    if (byteIsOne(flags, 8) && y1 - y0 > h) {
        y0 += (y1 - y0 - h) / 2;
    }
    return {x0, y0, x1, std::min(y0 + h, y1)};
}

int drawText(Canvas& canvas, int x0, int y0, int x1, int y1, const char* text, const Font* font,
             std::uint32_t flags, Color colour) {
    if (!text || !*text) {
        return 0;
    }
    const Font& f = font ? *font : defaultFont;
    const TextPlacement at = placeText(x0, y0, x1, y1, text, f, flags);
    // The passes draw the whole text, so a sweep that declines must have left the pixels
    // untouched.
    if (drawTextRows(canvas, at, text, f, flags, colour) == RowsDeclined) {
        drawInPasses(canvas, at, text, f, flags, colour);
    }
    return at.right - at.x0;
}

int drawTextWithShadow(Canvas& canvas, int x0, int y0, int x1, int y1, const char* text,
                       const Font* font, std::uint32_t flags, Color colour) {
    if (!text || !*text) {
        return 0;
    }
    const Font& f = font ? *font : defaultFont;
    // The shadow starts one pixel in under the same right limit, so it can lose a last glyph that
    // the text keeps.
    const TextPlacement shadowAt = placeText(x0 + 1, y0 + 1, x1, y1, text, f, 0);
    const TextPlacement at = placeText(x0, y0, x1, y1, text, f, flags);
    if (drawTextRowsWithShadow(canvas, shadowAt, at, text, f, flags, colour) == RowsDeclined) {
        drawText(canvas, x0 + 1, y0 + 1, x1, y1, text, font, 0, 0);
        drawText(canvas, x0, y0, x1, y1, text, font, flags, colour);
    }
    return at.right - at.x0;
}

int drawTextInPasses(Canvas& canvas, int x0, int y0, int x1, int y1, const char* text,
                     const Font* font, std::uint32_t flags, Color colour) {
    if (!text || !*text) {
        return 0;
    }
    const Font& f = font ? *font : defaultFont;
    const TextPlacement at = placeText(x0, y0, x1, y1, text, f, flags);
    drawInPasses(canvas, at, text, f, flags, colour);
    return at.right - at.x0;
}
