// A flat rectangle under its children: filled, and then optionally outlined.
// An unfilled panel draws nothing of its own, not even the outline.
#pragma once

#include "pixels/color.h"
#include "widgets/view.h"

class Panel : public View {
  public:
    explicit Panel(const Rect* bounds);
    void draw(ViewContext* ctx) override;

    Color frameColor = 0x00808080;
    bool framed = false;
    bool filled = false;
    Color fillColor = 0x004D4D4D;
};
