#include "widgets/control.h"

#include <cmath>

#include "widgets/scoped_retain.h"

Control::Control(const Rect* bounds, ControlListener* listener, int tag, int steps)
    : View(bounds, nullptr, nullptr), steps(steps), tag(tag), listener(listener) {}

// The snapping is worked out in double and stored as a float. std::trunc
// rather than an integer conversion keeps a NaN (or a huge value) defined:
// it stays NaN, which the clamp leaves alone and the change test sees.
void Control::setValue(float x) {
    previousValue = value;
    double v = x;
    if (steps >= 2) {
        const int n = steps - 1;
        v = std::trunc(v * n + 0.5) / n;
    }
    if (steps >= 1) {
        if (v < 0.0) {
            v = 0.0;
        }
        if (v > 1.0) {
            v = 1.0;
        }
    }
    value = static_cast<float>(v);
    if (valueHasChanged()) {
        dirty = true;
    }
}

float Control::getValue() {
    return value;
}

// A comparison with NaN is never equal, so != already treats NaN as a change.
bool Control::valueHasChanged() {
    return getValue() != previousValue;
}

void Control::notify(ViewContext* ctx) {
    if (listener) {
        listener->valueChanged(ctx, this);
    }
}

void Control::notifyIfChanged(ViewContext* ctx) {
    if (valueHasChanged()) {
        notify(ctx);
    }
}

// The control may be dropped by its own listener; it stays alive until the
// focus has gone up the tree.
bool Control::click(ViewContext* ctx) {
    ScopedRetain held(this);
    if (!clickTaken(ctx)) {
        return false;
    }
    takeFocusUpward(ctx);
    return true;
}

bool Control::clickTaken(ViewContext*) {
    return false;
}

void Control::editValue(ViewContext* ctx, float x) {
    setValue(x);
    notify(ctx);
}

bool Control::mouseMove(ViewContext* ctx, const PointPayload* pt) {
    if (hoverTracking) {
        if (contains(pt)) {
            if (!hovered) {
                hovered = true;
                dirty = true;
            }
            return true;
        }
        if (hovered) {
            hovered = false;
            dirty = true;
        }
    }
    return View::mouseMove(ctx, pt);
}

KeyState* Control::pollInput(ViewContext* ctx) {
    ctx->window->updateKeyState();
    return &ctx->window->keys;
}

PointPayload Control::mousePosition(ViewContext* ctx) {
    int cursor[2] = {0, 0};
    int screen[4] = {0, 0, 0, 0};
    ctx->window->getCursorPos(cursor);
    ctx->window->getScreenRect(screen);
    return {cursor[0] - screen[0], cursor[1] - screen[1]};
}
