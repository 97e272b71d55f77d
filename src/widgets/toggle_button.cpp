/*
 * Reuses the push button's face and caption for a switch that keeps its state in the value, where
 * 0.5 and above counts as on. mouseDown tracks the pointer with pressed alone and leaves the value
 * untouched until a release inside flips it. clickTaken flips it directly.
 */
#include "widgets/toggle_button.h"

#include "widgets/label.h"
#include "widgets/scoped_retain.h"

ToggleButton::ToggleButton(const Rect* bounds, const char* text, ControlListener* listener, int tag)
    : PushButton(bounds, text, listener, tag) {
    color = 0x00808080;
    caption->textColor = 0x00FF0000;
}

void ToggleButton::draw(ViewContext* ctx) {
    const bool on = getValue() >= 0.5f;
    Color shade = color;
    // An empty caption is still a non-null text, so only a null one lets the body change colour.
    if (caption->text) {
        caption->hasText = on;
    } else if (on) {
        shade = onColor;
    }
    setUpFace(shade);
    View::draw(ctx);
}

bool ToggleButton::mouseDown(ViewContext* ctx, const PointPayload*) {
    if (!pollInput(ctx)->leftButton) {
        return true;
    }
    ScopedRetain hold(this);
    pressed = false;
    for (;;) {
        if (!pollInput(ctx)->leftButton) {
            break;
        }
        const PointPayload p = mousePosition(ctx);
        const bool over = contains(&p);
        if (over != pressed) {
            dirty = true;
        }
        pressed = over;
        if (!modalIdle()) {
            pressed = false;
            return true;
        }
    }
    if (!pressed) {
        return true;
    }
    pressed = false;
    // On and off swap: 0 becomes 1, and 1 becomes 0.
    setValue(1.0f - getValue());
    notifyIfChanged(ctx);
    dirty = true;
    return true;
}

bool ToggleButton::clickTaken(ViewContext* ctx) {
    setValue(1.0f - getValue());
    notifyIfChanged(ctx);
    dirty = true;
    return true;
}
