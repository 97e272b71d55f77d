// The canvas the editor's views draw into. Its pixels live in a surface made
// by the platform layer for the editor's window (a DIB section on Windows, a
// buffer shown through MIT-SHM or an image transfer on X11, plain memory when
// headless), always bottom-up: the first row in memory is the bottom row.
// Drawing only touches memory; present copies a rectangle to the window.
#pragma once

#include "draw/canvas.h"
#include "window/screen_surface.h"
#include "window/window.h"

#include <cstdint>

class ScreenCanvas : public Canvas {
  public:
    // native null: the pixels are kept in memory and presented nowhere.
    ScreenCanvas(NativeHandle* native, int width, int height);
    ~ScreenCanvas() override;
    // 1 while drawEnabled is false; otherwise binds the pixel access over the
    // bottom-up memory and returns 0.
    int beginDraw() override;
    void endDraw() override;
    void present(int x0, int y0, int x1, int y1) override;
    // A rectangle spanning the full width is filled straight into memory,
    // without the operator chain; any other goes through the chain.
    void fillRect(int x0, int y0, int x1, int y1, Color colour) override;
    // A new surface of the new size for the same window; contents are lost.
    void resize(int width, int height) override;

    ScreenSurface* surface = nullptr;
    std::uint32_t* bits = nullptr;

  private:
    void createSurface(int width, int height);

    // The window's handle as given; the record may be refilled later.
    NativeHandle target = {};
    bool hasTarget = false;
};
