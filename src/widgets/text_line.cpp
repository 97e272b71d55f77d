#include "widgets/text_line.h"

#include <algorithm>
#include <cstring>

#include "draw/text.h"
#include "pixels/vec4.h"

namespace {

constexpr std::uint8_t gradientFlag = 4;

// Integer halving truncates toward zero, also when the text is larger than
// the view.
int alignedStart(std::uint8_t align, int low, int high, int extent) {
    if (align == 0) {
        return low;
    }
    if (align == 2) {
        return high - extent;
    }
    return low + (high - low - extent) / 2;
}

} // namespace

void drawTextLine(Canvas& canvas, const Rect& b, const TextLine& line) {
    const int w = textWidth(line.text, line.font);
    const int h = fontHeight(line.font);
    int x = alignedStart(line.hAlign, b.left, b.right, w) + line.offsetX;
    const int y = alignedStart(line.vAlign, b.top, b.bottom, h) + line.offsetY;
    // Only the left edge is kept; drawText drops glyphs past the right one.
    if (x < b.left) {
        x = b.left;
    }
    const Vec4 colour = fromColor(line.textColor);
    const std::uint32_t flags = static_cast<std::uint32_t>(line.textFlags) << 16;
    if (line.shadow && colour.maxRgb() >= 0.5f) {
        drawTextWithShadow(canvas, x, y, b.right - 1, b.bottom - 1, line.text, line.font, flags,
                           colour.toColor());
    } else {
        drawText(canvas, x, y, b.right - 1, b.bottom - 1, line.text, line.font, flags,
                 colour.toColor());
    }
    if (line.textFlags & gradientFlag) {
        // The coverage pass left the glyphs' alpha; the gradient fills it.
        const Color c75 = (colour * 0.75f).toColor();
        const Color c50 = (colour * 0.5f).toColor();
        ScopedOp fill(canvas, OpBlendDestAlpha, 0);
        canvas.gradientRect(x, y, std::min(x + w - 1, b.right - 1),
                            std::min(y + h - 1, b.bottom - 1), false, line.textColor, c75, c75,
                            c50);
    }
}

char* copyText(const char* text) {
    if (!text) {
        return nullptr;
    }
    const std::size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}
