// Three small triangles in the skin colour on transparent black, for the
// drop-down and stepping buttons.
#include "skin/skin.h"
#include "skin/skin_canvas.h"
#include "skin/skin_recipes.h"

// Each function reads the skin colour once, clears the image to 0, then stacks two shortening
// lines and a tip pixel.
void drawArrowDown(SkinCanvas& canvas, Image& image) {
    const Color s = skinColor();
    canvas.drawOn(image, [s](Canvas& c, int w, int h) {
        c.fillRect(0, 0, w - 1, h - 1, 0);
        c.hLine(0, 0, w - 1, s);
        c.hLine(1, 1, w - 2, s);
        // The tip is fixed: with w = 5 the spans are 0..4, 1..3 and 2.
        c.putPixel(2, 2, s);
    });
}

void drawArrowLeft(SkinCanvas& canvas, Image& image) {
    const Color s = skinColor();
    canvas.drawOn(image, [s](Canvas& c, int w, int h) {
        c.fillRect(0, 0, w - 1, h - 1, 0);
        c.vLine(w - 1, 0, h - 1, s);
        c.vLine(w - 2, 1, h - 2, s);
        // The lines follow the right edge but the tip does not, so they adjoin only when w is 3.
        c.putPixel(0, 2, s);
    });
}

void drawArrowRight(SkinCanvas& canvas, Image& image) {
    const Color s = skinColor();
    canvas.drawOn(image, [s](Canvas& c, int w, int h) {
        c.fillRect(0, 0, w - 1, h - 1, 0);
        c.vLine(0, 0, h - 1, s);
        c.vLine(1, 1, h - 2, s);
        c.putPixel(2, 2, s);
    });
}
