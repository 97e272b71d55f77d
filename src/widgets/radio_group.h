// A choice among its children: a press on one sets the value to that child's
// index, counted in the order the children were added (the first is 0), and
// reports it. Draws nothing of its own.
#pragma once

#include "widgets/control.h"

class RadioGroup : public Control {
  public:
    // Steps 0: the value is an index, neither snapped nor clamped.
    RadioGroup(const Rect* bounds, ControlListener* listener, int tag);
    // Takes every press inside it; a press on no child changes nothing.
    bool mouseDown(ViewContext* ctx, const PointPayload* pt) override;
    // What a click on child index does, for callers without a pointer: the
    // value becomes index, it is reported, and the focus goes up the tree
    // as after that press. False, doing nothing, for an index with no child.
    bool choose(ViewContext* ctx, int index);
    int childCount() const;
};
