/*
 * Turns a press, or a direct call to choose, into the index of a child and reports it through
 * notify.
 */
#include "widgets/radio_group.h"

#include "widgets/scoped_retain.h"

RadioGroup::RadioGroup(const Rect* bounds, ControlListener* listener, int tag)
    : Control(bounds, listener, tag, 0) {}

// Hidden children count: an item is chosen by where it lies, not by whether
// it shows.
bool RadioGroup::mouseDown(ViewContext* ctx, const PointPayload* pt) {
    // The list starts with the newest child, so the index counts down: with three children the
    // first link is 2. Where children overlap, the newest wins.
    int index = childCount() - 1;
    for (ChildLink* link = children.next; link; link = link->next, --index) {
        if (!link->child->contains(pt)) {
            continue;
        }
        setValue(static_cast<float>(index));
        notify(ctx);
        break;
    }
    return true;
}

int RadioGroup::childCount() const {
    int count = 0;
    for (const ChildLink* link = children.next; link; link = link->next) {
        ++count;
    }
    return count;
}

bool RadioGroup::choose(ViewContext* ctx, int index) {
    if (index < 0 || index >= childCount()) {
        return false;
    }
    // The listener may drop the group before takeFocusUpward runs.
    ScopedRetain held(this);
    setValue(static_cast<float>(index));
    notify(ctx);
    takeFocusUpward(ctx);
    return true;
}
