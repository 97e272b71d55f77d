// A horizontal bar for a continuous or stepped value, grown from the left
// edge or from the centre. A press makes the bar jump to the pointer; with
// Shift the value moves finely from where the press began.
#pragma once

#include "pixels/color.h"
#include "widgets/control.h"

class Slider : public Control {
  public:
    Slider(const Rect* bounds, ControlListener* listener, int tag, int steps, bool centred);
    void draw(ViewContext* ctx) override;
    bool mouseDown(ViewContext* ctx, const PointPayload* pt) override;

    Color backColor = 0x00A0A0A0;
    Color frameColor = 0x00FFFFFF;
    Color barColor = 0x00FF0000;
    bool centred;
};
