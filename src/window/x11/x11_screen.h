// The screen surface of an X11 window. The pixels stay in the canvas's own
// bottom-up buffer; presenting copies the rectangle, rows flipped, into a
// top-down image the server reads: shared memory (MIT-SHM) where the server
// offers it, a plain image transfer otherwise.
#pragma once

#include "window/screen_surface.h"
#include "window/x11/x11_headers.h"

#include <cstdint>
#include <vector>

class X11Screen : public ScreenSurface {
  public:
    // Opens a connection of its own to the window's display, so it does not
    // depend on the window object living longer than the canvas. Null when
    // the display cannot be reached. Shared memory is used when allowed and
    // the server offers it.
    static X11Screen* create(Display* windowDisplay, XWindow window, int width, int height,
                             bool allowSharedMemory = true);
    ~X11Screen() override;
    void present(int x0, int y0, int x1, int y1) override;

    bool usesSharedMemory() const { return sharedMemory; }

  private:
    X11Screen(Display* display, XWindow window, int width, int height, bool allowSharedMemory);
    bool attachSharedImage(Visual* visual, int depth);
    void createPlainImage(Visual* visual, int depth);
    void copyRows(int x0, int y0, int x1, int y1);

    Display* display;
    XWindow window;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment = {};
    bool sharedMemory = false;
    std::vector<std::uint32_t> buffer;
};
