// A memory canvas to draw views on without a window: the context carries no
// window, so only drawing works through it.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/canvas.h"
#include "widgets/view.h"

struct MemorySurface {
    MemorySurface(int w, int h, std::uint32_t fill)
        : w(w), h(h), pixels(static_cast<std::size_t>(w) * h, fill), canvas(w, h, pixels.data()) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
    void draw(View& view) { view.draw(&ctx); }

    int w;
    int h;
    std::vector<std::uint32_t> pixels;
    MemoryCanvas canvas;
    ViewContext ctx = {nullptr, &canvas};
};
