/*
 * Shows one line of text over an ImageView child: setText owns a heap copy and keeps hasText in
 * step with it, and draw paints the child first, then the text, then the hover tint.
 */
#include "widgets/text_box.h"

#include "draw/canvas.h"
#include "widgets/image_view.h"
#include "widgets/text_line.h"

namespace {

constexpr Color hoverTint = 0x000000C0;
constexpr std::uint32_t hoverOpacity = 64;

} // namespace

TextBox::TextBox(const Rect* bounds, const char* text) : Control(bounds, nullptr, 0, 0) {
    setText(text);
    const Rect area = {0, 0, bounds->right - bounds->left, bounds->bottom - bounds->top};
    background = new ImageView(&area);
    adoptChild(background);
}

TextBox::~TextBox() {
    delete[] text;
}

void TextBox::setText(const char* newText) {
    delete[] text;
    text = copyText(newText);
    dirty = true;
    hasText = text != nullptr;
}

void TextBox::draw(ViewContext* ctx) {
    dirty = false;
    View::draw(ctx);
    Canvas& c = *ctx->canvas;
    // Returning here also leaves out the hover tint, and a failed beginDraw gets no endDraw.
    if (!hasText || c.beginDraw() != 0) {
        return;
    }
    if (text) {
        drawTextLine(c, bounds,
                     {text, font, textColor, hAlign, vAlign, textFlags, shadow, offsetX, offsetY});
    }
    // Drawn last, so the tint colours the text as well as the picture.
    if (hovered) {
        ScopedOp tint(c, OpBlend, hoverOpacity);
        c.drawRect(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1, true, hoverTint);
    }
    c.endDraw();
}
