// Runs a drawing step on a memory canvas over an image's own pixels.
#pragma once

#include "draw/canvas.h"
#include "pixels/image.h"

template <typename Draw> void drawOnImage(Image& image, Draw draw) {
    MemoryCanvas canvas(image.width, image.height, image.pixels);
    if (canvas.beginDraw() != 0)
        return;
    draw(canvas, image.width, image.height);
    canvas.endDraw();
}
