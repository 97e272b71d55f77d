/*
 * Paints a rectangle in layers between one beginDraw and endDraw: the body, then for styles 3 and
 * 4 the bevelled edge, then the outline. The edge shifts the colours already there, so the body
 * has to go down first. View::draw follows once that pair is closed, and also runs when beginDraw
 * returns nonzero.
 */
#include "widgets/bevel.h"

#include "draw/canvas.h"
#include "pixels/vec4.h"

namespace {

// The edge is drawn as greys through a biased add (raised) or subtract
// (sunken) stage: each grey's distance from 0x80 is what the pixel beneath
// gains or loses. Three rings, lightest outside on the lit sides.
void drawBevelledEdge(Canvas& c, const Rect& b, bool sunken) {
    const int l = b.left;
    const int t = b.top;
    const int r = b.right;
    const int bt = b.bottom;
    ScopedOp bias(c, sunken ? OpSubtractBiased : OpAddBiased, 128);
    // Raised, 0xB0 lightens by 48 (0xB0 - 0x80) and 0x50 darkens by 48; sunken swaps the two. The
    // inner rings shift by 32 and 16.
    c.hLine(l, t, r - 1, 0xB0B0B0);
    c.hLine(l, bt - 1, r - 1, 0x505050);
    // The columns skip the corner pixels, which the rows already cover; a second pass would shift
    // them twice.
    c.vLine(l, t + 1, bt - 2, 0xB0B0B0);
    c.vLine(r - 1, t + 1, bt - 2, 0x505050);
    c.hLine(l + 1, t + 1, r - 2, 0xA0A0A0);
    c.hLine(l + 1, bt - 2, r - 2, 0x606060);
    c.vLine(l + 1, t + 2, bt - 3, 0xA0A0A0);
    c.vLine(r - 2, t + 2, bt - 3, 0x606060);
    c.hLine(l + 2, t + 2, r - 3, 0x909090);
    c.hLine(l + 2, bt - 3, r - 3, 0x707070);
    c.vLine(l + 2, t + 3, bt - 4, 0x909090);
    c.vLine(r - 3, t + 3, bt - 4, 0x707070);
}

} // namespace

Bevel::Bevel(const Rect* bounds) : View(bounds, nullptr, nullptr) {}

void Bevel::draw(ViewContext* ctx) {
    dirty = false;
    Canvas& c = *ctx->canvas;
    if (c.beginDraw() == 0) {
        const int x0 = bounds.left;
        const int y0 = bounds.top;
        // The right and bottom bounds are exclusive, while the canvas takes inclusive corners.
        const int x1 = bounds.right - 1;
        const int y1 = bounds.bottom - 1;
        if (body) {
            // Only this shade can exceed full brightness, so only it is clamped.
            const Color light = (fromColor(bodyColor) * 1.2f).clamped().toColor();
            const Color mid = fromColor(bodyColor).toColor();
            const Color dark = (fromColor(bodyColor) * 0.8f).toColor();
            switch (style) {
            case 1:
                c.gradientRect(x0, y0, x1, y1, false, light, mid, mid, dark);
                break;
            case 2:
                c.gradientRect(x0, y0, x1, y1, false, light, light, mid, mid);
                break;
            case 3:
                c.drawRect(x0, y0, x1, y1, true, bodyColor);
                drawBevelledEdge(c, bounds, sunken);
                break;
            case 4:
                c.gradientRect(x0, y0, x1, y1, false, light, mid, mid, dark);
                drawBevelledEdge(c, bounds, sunken);
                break;
            default:
                c.drawRect(x0, y0, x1, y1, true, bodyColor);
                break;
            }
        }
        if (framed) {
            // Covers the bevel's outermost ring, leaving its two inner ones visible.
            c.drawRect(x0, y0, x1, y1, false, frameColor);
        }
        c.endDraw();
    }
    View::draw(ctx);
}
