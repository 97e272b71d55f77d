// A two-state switch that flips on each click completed over it. With a
// caption the text lights up while on, like a lamp; without one the body
// takes onColor.
#pragma once

#include "pixels/color.h"
#include "widgets/push_button.h"

class ToggleButton : public PushButton {
  public:
    // Mid grey body, red caption text.
    ToggleButton(const Rect* bounds, const char* text, ControlListener* listener, int tag);
    void draw(ViewContext* ctx) override;
    // Takes every press; redrawn by the panel's repaint, not at once.
    bool mouseDown(ViewContext* ctx, const PointPayload* pt) override;

    Color onColor = 0x00FF0000;

  protected:
    // Flips, as a click completed over it does.
    bool clickTaken(ViewContext* ctx) override;
};
