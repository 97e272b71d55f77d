#include "draw/canvas.h"

void Canvas::fillRows(int x0, int y0, int x1, int y1, Color colour) {
    for (int y = y0; y <= y1; ++y) {
        sink.y = y;
        sink.colour = colour;
        for (int x = x0; x <= x1; ++x) {
            sink.x = x;
            passPixelOn(sink);
        }
    }
}
