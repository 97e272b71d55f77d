// Where a ScreenCanvas keeps its pixels and how it shows them. Every platform
// keeps the same layout: width x height 32-bit pixels stored bottom-up, so
// the first row in memory is the bottom row of the image.
#pragma once

#include "window/window.h"

#include <cstdint>

class ScreenSurface {
  public:
    virtual ~ScreenSurface() = default;
    // Copies the inclusive rectangle to the same position in the window.
    virtual void present(int x0, int y0, int x1, int y1) = 0;

    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
};

// Made by the platform layer for the window behind native; with a null
// native the pixels live in memory and presenting shows nothing.
ScreenSurface* createScreenSurface(NativeHandle* native, int width, int height);

// Limits an inclusive rectangle to the surface; false when nothing is left.
bool clipToSurface(const ScreenSurface& surface, int& x0, int& y0, int& x1, int& y1);
