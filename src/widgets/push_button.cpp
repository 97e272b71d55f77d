/*
 * Runs a momentary button whose look comes from a Label child, with that label's bevel restyled at
 * the start of each draw. mouseDown tracks the pointer in its own loop until the left button is
 * up, holding the value at 1 over the button and 0 elsewhere, and notifies only for a release
 * inside. clickTaken reports the same click without tracking.
 */
#include "widgets/push_button.h"

#include "draw/canvas.h"
#include "pixels/vec4.h"
#include "widgets/bevel.h"
#include "widgets/label.h"
#include "widgets/scoped_retain.h"

PushButton::PushButton(const Rect* bounds, const char* text, ControlListener* listener, int tag)
    : Control(bounds, listener, tag, 2) {
    const Rect area = {0, 0, bounds->right - bounds->left, bounds->bottom - bounds->top};
    caption = new Label(&area, text);
    adoptChild(caption);
    caption->textColor = 0x00000000;
    face = caption->background;
}

void PushButton::setUpFace(Color shade) {
    if (pressed) {
        face->bodyColor = (fromColor(shade) * 0.8f).toColor();
        face->sunken = true;
        caption->offsetX = 1;
        caption->offsetY = 1;
    } else {
        face->bodyColor = shade;
        face->sunken = false;
        caption->offsetX = 0;
        caption->offsetY = 0;
    }
}

void PushButton::draw(ViewContext* ctx) {
    setUpFace(color);
    View::draw(ctx);
}

void PushButton::drawAndPresent(ViewContext* ctx) {
    draw(ctx);
    ctx->canvas->present(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1);
}

// The button is drawn at once whenever it goes in or out while held, not at
// the next repaint. Released outside, nothing is reported; the listener sees
// the value already back at 0.
bool PushButton::mouseDown(ViewContext* ctx, const PointPayload*) {
    if (!pollInput(ctx)->leftButton) {
        return true;
    }
    // The listener or modalIdle may get this button removed, and the lines after those calls still
    // use its members.
    ScopedRetain hold(this);
    pressed = false;
    setValue(0.0f);
    for (;;) {
        if (!pollInput(ctx)->leftButton) {
            break;
        }
        const PointPayload p = mousePosition(ctx);
        pressed = contains(&p);
        setValue(pressed ? 1.0f : 0.0f);
        // The value moves only when the pointer crosses the edge: held inside, it stays 1 and
        // nothing is redrawn.
        if (valueHasChanged()) {
            drawAndPresent(ctx);
        }
        if (!modalIdle()) {
            // A false modalIdle abandons the press, so no click is reported.
            pressed = false;
            return true;
        }
    }
    if (!pressed) {
        return true;
    }
    pressed = false;
    setValue(0.0f);
    notify(ctx);
    drawAndPresent(ctx);
    return true;
}

bool PushButton::clickTaken(ViewContext* ctx) {
    setValue(0.0f);
    notify(ctx);
    dirty = true;
    return true;
}
