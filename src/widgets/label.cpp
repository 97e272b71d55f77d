/*
 * Shows one line of text over a Bevel child. setText keeps the copy inside the object or on the
 * heap, and comparing text with shortText tells it and the destructor whether there is anything to
 * free. draw layers the child, the text and the tint in that order, so each lies over the one
 * before.
 */
#include "widgets/label.h"

#include <cstring>

#include "widgets/bevel.h"
#include "widgets/text_line.h"

Label::Label(const Rect* bounds, const char* text) : Control(bounds, nullptr, 0, 0) {
    setText(text);
    const Rect area = {0, 0, bounds->right - bounds->left, bounds->bottom - bounds->top};
    background = new Bevel(&area);
    adoptChild(background);
    background->style = 3;
    background->bodyColor = 0x00808080;
    background->frameColor = 0x00000000;
}

Label::~Label() {
    if (text != shortText) {
        delete[] text;
    }
}

void Label::setText(const char* newText) {
    // The old text goes only after the copy: the new one may be part of it.
    char* copy = nullptr;
    if (newText) {
        const std::size_t n = std::strlen(newText) + 1;
        // n counts the terminator, so 23 characters still fit the 24-byte buffer and 24 go to the
        // heap.
        copy = n <= sizeof shortText ? shortText : new char[n];
        std::memmove(copy, newText, n);
    }
    if (text != shortText) {
        delete[] text;
    }
    text = copy;
    dirty = true;
    hasText = text != nullptr;
}

void Label::draw(ViewContext* ctx) {
    dirty = false;
    View::draw(ctx);
    Canvas& c = *ctx->canvas;
    // With hasText off the highlight is skipped as well.
    if (!hasText || c.beginDraw() != 0) {
        return;
    }
    if (text) {
        drawTextLine(c, bounds,
                     {text, font, textColor, hAlign, vAlign, textFlags, shadow, offsetX, offsetY});
    }
    if (highlighted || hovered) {
        ScopedOp tint(c, highlightOpKind, static_cast<std::uint32_t>(highlightOpParam));
        c.drawRect(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1, true,
                   highlightColor);
    }
    c.endDraw();
}
