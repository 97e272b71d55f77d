/*
 * Keeps pixels in plain memory for a window without a display: a surface announces itself to its
 * window, reports each present there and signs off when destroyed, unless the window went first
 * and cleared the link.
 */
#include "window/headless/headless_screen.h"

#include "window/headless/headless_window.h"

#include <cstddef>

HeadlessScreen::HeadlessScreen(HeadlessWindow* window, int width, int height)
    : window(window),
      buffer(width > 0 && height > 0 ? static_cast<std::size_t>(width) * height : 0) {
    // A side of zero or less empties the buffer, and both sides then read 0 with bits null.
    this->width = buffer.empty() ? 0 : width;
    this->height = buffer.empty() ? 0 : height;
    bits = buffer.empty() ? nullptr : buffer.data();
    if (window) {
        window->attachScreen(this);
    }
}

HeadlessScreen::~HeadlessScreen() {
    if (window) {
        window->detachScreen(this);
    }
}

void HeadlessScreen::present(int x0, int y0, int x1, int y1) {
    if (window) {
        window->recordPresent({x0, y0, x1, y1});
    }
}

ScreenSurface* createHeadlessSurface(NativeHandle* native, int width, int height) {
    if (!native) {
        return new HeadlessScreen(nullptr, width, height);
    }
    if (native->kind == NativeHeadless) {
        return new HeadlessScreen(static_cast<HeadlessWindow*>(native->window), width, height);
    }
    return nullptr;
}
