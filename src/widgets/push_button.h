// A momentary button with a caption: it looks pressed while held with the
// pointer over it, and reports one click when released over it.
#pragma once

#include "pixels/color.h"
#include "widgets/control.h"

class Bevel;
class Label;

class PushButton : public Control {
  public:
    // Steps 2. The caption covers the button and shows text in black.
    PushButton(const Rect* bounds, const char* text, ControlListener* listener, int tag);
    void draw(ViewContext* ctx) override;
    // Takes every press; a right press does nothing else.
    bool mouseDown(ViewContext* ctx, const PointPayload* pt) override;

    Color color = 0x00BFBFBF;
    // The caption's background.
    Bevel* face;
    Label* caption;
    bool pressed = false;

  protected:
    // Reports one click, the value back at 0, as a release over it does.
    bool clickTaken(ViewContext* ctx) override;
    // The face in shade, pressed in (darker, sunken, text one pixel right
    // and down) or raised.
    void setUpFace(Color shade);
    // Draws the button now and shows its rectangle, without waiting for the
    // next repaint.
    void drawAndPresent(ViewContext* ctx);
};
