// The screen surface of a headless window, or of no window at all: pixels in
// an own bottom-up buffer; presenting records the rectangle in the window.
#pragma once

#include "window/screen_surface.h"

#include <cstdint>
#include <vector>

class HeadlessWindow;

class HeadlessScreen : public ScreenSurface {
  public:
    // window may be null: then the pixels are kept but shown nowhere.
    HeadlessScreen(HeadlessWindow* window, int width, int height);
    ~HeadlessScreen() override;
    void present(int x0, int y0, int x1, int y1) override;

    // Called when the window goes first.
    void detachWindow() { window = nullptr; }

  private:
    HeadlessWindow* window;
    std::vector<std::uint32_t> buffer;
};

// The surface for a headless window or for no window (native null); null
// for a handle of another kind.
ScreenSurface* createHeadlessSurface(NativeHandle* native, int width, int height);
