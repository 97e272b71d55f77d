/*
 * Makes a canvas from the window's native handle, or from null without a window.
 */
#include "window/platform_window.h"

#include "window/screen_canvas.h"

ScreenCanvas* createScreenCanvas(Window* window, int width, int height) {
    return new ScreenCanvas(window ? window->getNativeHandle() : nullptr, width, height);
}
