// A shaded rectangle, flat or with a colour gradient, optionally with a
// three-pixel bevelled edge that looks raised or pressed in, and an outline.
#pragma once

#include <cstdint>

#include "pixels/color.h"
#include "widgets/view.h"

class Bevel : public View {
  public:
    explicit Bevel(const Rect* bounds);
    // The body by style: 1 diagonal gradient, 2 top-down gradient, 3 flat
    // with the bevelled edge, 4 diagonal gradient with the edge, anything
    // else flat. Then the outline, then the children.
    void draw(ViewContext* ctx) override;

    bool body = true;
    Color bodyColor = 0x00808080;
    bool framed = false;
    Color frameColor = 0x00CCCCCC;
    std::int32_t style = 3;
    bool sunken = false;
};
