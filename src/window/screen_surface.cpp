/*
 * Cuts an inclusive rectangle to the surface in place; the corners change even when false is
 * returned.
 */
#include "window/screen_surface.h"

#include <algorithm>

bool clipToSurface(const ScreenSurface& surface, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, surface.width - 1);
    y1 = std::min(y1, surface.height - 1);
    return x0 <= x1 && y0 <= y1;
}
