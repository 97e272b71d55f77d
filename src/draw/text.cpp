#include "draw/text.h"

#include <algorithm>

namespace {

bool byteIsOne(std::uint32_t flags, int shift) {
    return ((flags >> shift) & 0xFF) == 1;
}

} // namespace

int drawText(Canvas& canvas, int x0, int y0, int x1, int y1, const char* text, const Font* font,
             std::uint32_t flags, Color colour) {
    if (!text || !*text)
        return 0;
    const Font& f = font ? *font : defaultFont;
    const int h = fontHeight(&f);

    int right;
    int bottom;
    if (flags & TextFitBox) {
        right = x0 + textWidth(text, &f);
        bottom = y0 + h;
    } else {
        right = x1;
        const int width = textWidth(text, &f);
        if (byteIsOne(flags, 0) && x1 - x0 > width)
            x0 += (x1 - x0 - width) / 2;
        if (byteIsOne(flags, 8) && y1 - y0 > h)
            y0 += (y1 - y0 - h) / 2;
        bottom = std::min(y0 + h, y1);
    }

    // Coverage pass: the glyph columns' top bytes land in the destination.
    int x = x0;
    {
        ScopedOp coverage(canvas, OpWriteAlpha, 0);
        for (const char* p = text; *p; ++p) {
            const int glyph = glyphIndexOf(*p);
            if (glyph < 0) {
                if (x + f.spaceWidth >= right)
                    break;
                canvas.drawRect(x, y0, x + f.spaceWidth, bottom, true, 0);
                x += f.spaceWidth;
                continue;
            }
            const int next = x + f.glyphWidth[glyph];
            if (next - 1 >= right)
                break;
            canvas.copyPixels(x, y0, next - 1, bottom, f.image.pixels, f.image.width,
                              f.image.height, f.glyphOffset[glyph], 0);
            x = next;
        }
    }

    if (!(flags & TextNoColor)) {
        ScopedOp colouring(canvas, OpBlendDestAlpha, 0);
        canvas.drawRect(x0, y0, x - 1, bottom - 1, true, colour);
    }
    return right - x0;
}
