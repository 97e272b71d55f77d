// Builds a popup button's popup when the button gains the focus and takes it
// down when the focus goes; the button's focused flag tells which.
#pragma once

#include "widgets/view.h"

class PopupButton;

class PopupListener {
  public:
    virtual ~PopupListener() = default;
    // Opening (button focused): make the popup and hand it over with
    // setPopupAndRelease. Closing: setPopup(null).
    virtual void popupChanged(ViewContext* ctx, PopupButton* button) = 0;
};
