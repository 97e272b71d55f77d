// The one memory canvas every skin image is drawn through, pointed at each
// image's own pixels in turn: the canvas, its gamma table and the nodes of its
// chain are set up once for all of them.
#pragma once

#include "draw/canvas.h"
#include "pixels/image.h"

class SkinCanvas {
  public:
    // Runs draw(canvas, width, height) over the image's pixels. The canvas's
    // stages end with the call: none carries over to the next image.
    template <typename Draw> void drawOn(Image& image, Draw draw) {
        canvas.setBuffer(image.width, image.height, image.pixels);
        if (canvas.beginDraw() != 0) {
            return;
        }
        draw(static_cast<Canvas&>(canvas), image.width, image.height);
        canvas.endDraw();
    }

  private:
    MemoryCanvas canvas{0, 0, nullptr};
};
