#include "window/screen_canvas.h"

#include <algorithm>
#include <cstddef>

ScreenCanvas::ScreenCanvas(NativeHandle* native, int width, int height) {
    if (native) {
        target = *native;
        hasTarget = true;
    }
    createSurface(width, height);
}

ScreenCanvas::~ScreenCanvas() {
    bindPixelAccess(nullptr, nullptr);
    delete surface;
}

void ScreenCanvas::createSurface(int w, int h) {
    surface = createScreenSurface(hasTarget ? &target : nullptr, w, h);
    bits = surface ? surface->bits : nullptr;
    // Without pixel memory the canvas has no pixels to draw on.
    width = bits ? w : 0;
    height = bits ? h : 0;
}

int ScreenCanvas::beginDraw() {
    if (!drawEnabled) {
        return 1;
    }
    // Image row 0 is the last row in memory; each row down is one row back.
    std::uint32_t* topRow = bits ? bits + static_cast<std::ptrdiff_t>(height - 1) * width : nullptr;
    bindMemoryAccess(topRow, -width);
    return 0;
}

void ScreenCanvas::endDraw() {
    bindPixelAccess(nullptr, nullptr);
}

void ScreenCanvas::present(int x0, int y0, int x1, int y1) {
    if (surface) {
        surface->present(x0, y0, x1, y1);
    }
}

void ScreenCanvas::fillRect(int x0, int y0, int x1, int y1, Color colour) {
    if (x0 != 0 || x1 != width - 1) {
        Canvas::fillRect(x0, y0, x1, y1, colour);
        return;
    }
    // Rows outside the canvas have no memory to fill.
    const int first = std::max(y0, 0);
    const int last = std::min(y1, height - 1);
    for (int y = first; y <= last; ++y) {
        std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(height - 1 - y) * width;
        std::fill(row, row + width, colour);
    }
}

void ScreenCanvas::resize(int w, int h) {
    bindPixelAccess(nullptr, nullptr);
    delete surface;
    createSurface(w, h);
}
