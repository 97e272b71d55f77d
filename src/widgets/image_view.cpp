/*
 * Paints a view's image between beginDraw and endDraw, as one copy or as wrapped tiles, then hands
 * over to View::draw whether or not anything was painted.
 */
#include "widgets/image_view.h"

#include "draw/canvas.h"
#include "pixels/image.h"

#include <optional>

namespace {

void drawTiles(Canvas& c, const Rect& b, const Image& image, int srcX, int srcY) {
    const int firstX = wrapTileOffset(srcX, image.width);
    int sy = wrapTileOffset(srcY, image.height);
    // The step uses sy before it is reset, so only the first row of tiles is cut short. Columns
    // work alike: with width 10 and srcX 3, tiles start 0, 7 and 17 pixels from the left.
    for (int y = b.top; y < b.bottom; y += image.height - sy, sy = 0) {
        int sx = firstX;
        for (int x = b.left; x < b.right; x += image.width - sx, sx = 0) {
            c.copyPixels(x, y, b.right - 1, b.bottom - 1, image.pixels, image.width, image.height,
                         sx, sy);
        }
    }
}

} // namespace

ImageView::ImageView(const Rect* bounds, Image* image)
    : View(bounds, nullptr, nullptr), tiled(true), image(image) {}

ImageView::ImageView(const Rect* bounds)
    : View(bounds, nullptr, nullptr), tiled(false), image(nullptr) {}

void ImageView::draw(ViewContext* ctx) {
    dirty = false;
    Canvas& c = *ctx->canvas;
    // beginDraw comes last, so a missing or empty image never leaves a draw open.
    if (image && image->pixels && image->width > 0 && image->height > 0 && c.beginDraw() == 0) {
        std::optional<ScopedOp> blend;
        if (blended) {
            blend.emplace(c, OpBlendSourceAlpha, 0);
        }
        if (tiled) {
            drawTiles(c, bounds, *image, srcX, srcY);
        } else {
            c.copyPixels(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1,
                         image->pixels, image->width, image->height, srcX, srcY);
        }
        // Left to its destructor, the blend would outlast endDraw.
        blend.reset();
        c.endDraw();
    }
    View::draw(ctx);
}
