#include "widgets/radio_group.h"

RadioGroup::RadioGroup(const Rect* bounds, ControlListener* listener, int tag)
    : Control(bounds, listener, tag, 0) {}

// Hidden children count: an item is chosen by where it lies, not by whether
// it shows.
bool RadioGroup::mouseDown(ViewContext* ctx, const PointPayload* pt) {
    int count = 0;
    for (ChildLink* link = children.next; link; link = link->next)
        ++count;
    int index = count - 1;
    for (ChildLink* link = children.next; link; link = link->next, --index) {
        if (!link->child->contains(pt))
            continue;
        setValue(static_cast<float>(index));
        notify(ctx);
        break;
    }
    return true;
}
