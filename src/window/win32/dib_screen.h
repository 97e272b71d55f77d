// The screen surface of a Win32 window: a 32-bit bottom-up DIB section the
// canvas writes directly, copied to the window with BitBlt.
#pragma once

#include "window/screen_surface.h"

#include <windows.h>

class DibScreen : public ScreenSurface {
  public:
    // hwnd may be null (an inert window): the pixels are kept, shown nowhere.
    DibScreen(HWND hwnd, int width, int height);
    ~DibScreen() override;
    void present(int x0, int y0, int x1, int y1) override;

    HWND hwnd;
    HBITMAP bitmap = nullptr;
};
