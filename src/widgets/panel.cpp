/*
 * Paints the panel's own rectangle between beginDraw and endDraw, then goes on to View::draw even
 * when the panel is unfilled or beginDraw fails.
 */
#include "widgets/panel.h"

#include "draw/canvas.h"

Panel::Panel(const Rect* bounds) : View(bounds, nullptr, nullptr) {}

void Panel::draw(ViewContext* ctx) {
    Canvas* canvas = ctx->canvas;
    if (filled && canvas->beginDraw() == 0) {
        const Rect& b = bounds;
        canvas->drawRect(b.left, b.top, b.right - 1, b.bottom - 1, true, fillColor);
        if (framed) {
            canvas->drawRect(b.left, b.top, b.right - 1, b.bottom - 1, false, frameColor);
        }
        canvas->endDraw();
    }
    View::draw(ctx);
}
