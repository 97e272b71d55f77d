// A control that shows a popup view in front of the whole panel while it
// holds the focus. A press on the closed button opens it: the popup listener
// builds the popup, and if the press is dragged out of the button and
// released over the popup, that release picks there and closes it. A plain
// click leaves it open; any later press closes it. The popup's own control
// reports to the button (it is that control's listener) and the button takes
// the value over; every close reports the button's value to its listener.
#pragma once

#include "widgets/control.h"

class PopupListener;

class PopupButton : public Control, public ControlListener {
  public:
    // Steps 0: the value is whatever the popup's control reports.
    PopupButton(const Rect* bounds, PopupListener* popupListener, ControlListener* listener,
                int tag);
    ~PopupButton() override;

    // The popup is repainted whenever the button is.
    void draw(ViewContext* ctx) override;
    bool mouseDown(ViewContext* ctx, const PointPayload* pt) override;
    void focusGained(ViewContext* ctx) override;
    void focusLost(ViewContext* ctx) override;

    // Takes the value of the popup's control, without reporting it.
    void valueChanged(ViewContext* ctx, Control* control) override;

    // Drops the current popup from the root (releasing it) and, for a view,
    // adds that one to the root hidden, its bounds relative to the root, in
    // front of every other view. The root takes its own reference.
    void setPopup(View* view);
    // setPopup, then releases the caller's reference on view.
    void setPopupAndRelease(View* view);

    View* popup = nullptr;
    PopupListener* popupListener;

  protected:
    // Closed, it is taken, and the focus it then gets opens the popup; open,
    // the focus goes from it, which closes the popup.
    bool clickTaken(ViewContext* ctx) override;

  private:
    View* root();
};
