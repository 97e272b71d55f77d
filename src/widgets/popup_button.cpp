#include "widgets/popup_button.h"

#include "widgets/popup_listener.h"

PopupButton::PopupButton(const Rect* bounds, PopupListener* popupListener,
                         ControlListener* listener, int tag)
    : Control(bounds, listener, tag, 0), popupListener(popupListener) {}

PopupButton::~PopupButton() {
    setPopup(nullptr);
}

View* PopupButton::root() {
    View* top = this;
    while (top->parent) {
        top = top->parent;
    }
    return top;
}

void PopupButton::setPopup(View* view) {
    if (popup) {
        root()->removeChild(popup);
    }
    popup = view;
    if (view) {
        view->hide();
        root()->addChild(view);
    }
}

void PopupButton::setPopupAndRelease(View* view) {
    setPopup(view);
    if (view) {
        view->release();
    }
}

void PopupButton::valueChanged(ViewContext*, Control* control) {
    if (control) {
        setValue(control->getValue());
    }
}

void PopupButton::draw(ViewContext* ctx) {
    if (popup) {
        popup->dirty = dirty;
    }
    Control::draw(ctx);
}

// Closed, the press is taken so that the parent gives this button the focus,
// which opens the popup. Open, the parent's focus drop closes the popup and
// the press goes on to whatever lies below.
bool PopupButton::mouseDown(ViewContext* ctx, const PointPayload* pt) {
    const bool taken = View::mouseDown(ctx, pt);
    const bool result = taken || !focused;
    if (parent) {
        parent->dropFocus(ctx);
    }
    return result;
}

bool PopupButton::clickTaken(ViewContext* ctx) {
    const bool taken = !focused;
    if (parent) {
        parent->dropFocus(ctx);
    }
    return taken;
}

// Opened by a left press, the popup follows the pointer until the release.
// Released on the button it stays open for a click; released anywhere else
// it picks what lies under the pointer, if anything, and closes.
void PopupButton::focusGained(ViewContext* ctx) {
    Control::focusGained(ctx);
    if (popupListener) {
        popupListener->popupChanged(ctx, this);
    }
    if (!popup) {
        return;
    }
    popup->show();
    if (!pollInput(ctx)->leftButton) {
        return;
    }
    while (pollInput(ctx)->leftButton) {
        if (!modalIdle()) {
            return;
        }
    }
    const PointPayload p = mousePosition(ctx);
    if (contains(&p)) {
        return;
    }
    if (popup && popup->contains(&p)) {
        popup->mouseDown(ctx, &p);
    }
    dropFocus(ctx);
    if (parent) {
        parent->dropFocus(ctx);
    }
}

void PopupButton::focusLost(ViewContext* ctx) {
    Control::focusLost(ctx);
    if (popup) {
        popup->hide();
        const Rect covered = popup->bounds;
        root()->invalidate(&covered);
    }
    if (popupListener) {
        popupListener->popupChanged(ctx, this);
    }
    if (listener) {
        listener->valueChanged(ctx, this);
    }
}
