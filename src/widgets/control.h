// A view that carries one float value and reports the user's changes of it
// to a listener. Knobs, sliders, buttons, labels and text boxes build on it.
// A control that takes a press tracks the mouse in its own loop inside
// mouseDown: it samples the buttons, modifiers and cursor afresh on every
// pass, and idles the panel through modalIdle, until the left button is up.
#pragma once

#include <cstdint>

#include "widgets/view.h"

class Control;

// Told of every change the user makes; never of changes made by setValue.
// Not owned by the control, and must outlive it.
class ControlListener {
  public:
    virtual ~ControlListener() = default;
    virtual void valueChanged(ViewContext* ctx, Control* control) = 0;
};

class Control : public View {
  public:
    // steps 0: any value, unclamped; 1: clamped to 0..1; n >= 2: snapped to
    // n evenly spaced values from 0 to 1.
    Control(const Rect* bounds, ControlListener* listener, int tag, int steps);

    // Snaps and clamps x by the step count and stores it; marks the control
    // dirty when the value changes. Never notifies the listener.
    virtual void setValue(float x);
    virtual float getValue();

    // With hoverTracking set, keeps hovered up to date and keeps the move
    // while the pointer is over the control; otherwise offers it to the
    // children.
    bool mouseMove(ViewContext* ctx, const PointPayload* pt) override;

    // A completed left click for callers that have no pointer (assistive
    // technology): what a press and release over the control do, the focus
    // included. False when a click does nothing here.
    bool click(ViewContext* ctx);
    // x as the user's edit: stored by the step rule and reported, as the
    // press on a knob or slider reports its value.
    void editValue(ViewContext* ctx, float x);

    // The modifiers and buttons at this instant, sampled from the window.
    KeyState* pollInput(ViewContext* ctx);
    // The cursor in window client coordinates; may lie outside the window.
    PointPayload mousePosition(ViewContext* ctx);

    float previousValue = -1.0f;
    float value = 0.0f;
    float defaultValue = 0.0f;
    bool hovered = false;
    bool hoverTracking = false;
    std::int32_t steps;
    std::int32_t tag;
    ControlListener* listener;

  protected:
    // The control's own part of such a click; true when it takes it. The
    // base takes none.
    virtual bool clickTaken(ViewContext* ctx);
    // The latest setValue changed the value; a NaN on either side counts as
    // a change.
    bool valueHasChanged();
    void notify(ViewContext* ctx);
    // The change test after a user edit: notifies only if the value moved.
    void notifyIfChanged(ViewContext* ctx);
};
