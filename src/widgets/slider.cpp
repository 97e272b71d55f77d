#include "widgets/slider.h"
#include "widgets/scoped_retain.h"

#include <algorithm>

#include "draw/canvas.h"

namespace {

constexpr Color hoverFrameColor = 0x00FFFF00;
// Pixels of Shift movement per step, or per (width - 1)th of the range.
constexpr float finePixels = 4.0f;

// A drag past either end holds the bar at that end, whatever the step count:
// a continuous slider stores what it is given, and the value it reports must
// stay a fraction of the bar.
float withinBar(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

Slider::Slider(const Rect* bounds, ControlListener* listener, int tag, int steps, bool centred)
    : Control(bounds, listener, tag, steps), centred(centred) {}

// The bar's moving edge is fractional, so its partly covered column is
// shaded. The centred bar's middle and length are worked out in double.
void Slider::draw(ViewContext* ctx) {
    dirty = false;
    Canvas& c = *ctx->canvas;
    if (c.beginDraw() == 0) {
        const Rect& b = bounds;
        c.drawRect(b.left, b.top, b.right - 1, b.bottom - 1, true, backColor);
        const float v = getValue();
        const int w = b.right - b.left;
        const float bottom = static_cast<float>(b.bottom - 1);
        if (!centred) {
            c.drawRectF(static_cast<float>(b.left), static_cast<float>(b.top),
                        static_cast<float>(b.left) + v * static_cast<float>(w - 1), bottom, true,
                        barColor);
        } else {
            const double mid = (b.left + b.right) * 0.5;
            const double d = (v - 0.5) * (w - 1);
            const float top = static_cast<float>(b.top);
            if (d > 0) {
                c.drawRectF(static_cast<float>(mid), top, static_cast<float>(mid + d), bottom, true,
                            barColor);
            } else {
                c.drawRectF(static_cast<float>(mid + d), top, static_cast<float>(mid), bottom, true,
                            barColor);
            }
        }
        c.drawRect(b.left, b.top, b.right - 1, b.bottom - 1, false,
                   hovered ? hoverFrameColor : frameColor);
        c.endDraw();
    }
    View::draw(ctx);
}

// A plain pass sets the value under the pointer and makes it the anchor;
// a Shift pass adds the pointer's distance from the press point, scaled
// down, to the last anchor.
bool Slider::mouseDown(ViewContext* ctx, const PointPayload* pt) {
    const KeyState* k = pollInput(ctx);
    if (k->ctrl) {
        if (k->leftButton) {
            setValue(defaultValue);
            notify(ctx);
        }
        return false;
    }
    if (!k->leftButton) {
        return false;
    }
    ScopedRetain hold(this);
    const PointPayload press = *pt;
    float anchorValue = getValue();
    notify(ctx);
    const int w = bounds.right - bounds.left;
    // A slider one pixel wide would divide by zero.
    const float fineScale = steps >= 2 ? static_cast<float>(steps) * finePixels
                                       : static_cast<float>(std::max(w - 1, 1)) * finePixels;
    for (;;) {
        k = pollInput(ctx);
        if (!k->leftButton) {
            break;
        }
        const PointPayload p = mousePosition(ctx);
        if (k->shift) {
            setValue(withinBar(anchorValue + static_cast<float>(p.x - press.x) / fineScale));
        } else {
            setValue(withinBar(static_cast<float>(p.x - bounds.left) / static_cast<float>(w)));
            anchorValue = getValue();
        }
        notifyIfChanged(ctx);
        if (!modalIdle()) {
            break;
        }
    }
    return true;
}
