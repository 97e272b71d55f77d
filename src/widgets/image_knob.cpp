#include "widgets/image_knob.h"

#include <algorithm>

#include "draw/rotated_image.h"
#include "pixels/image.h"

ImageKnob::ImageKnob(const Rect* bounds, ControlListener* listener, int tag, int steps)
    : Knob(bounds, listener, tag, steps) {}

void ImageKnob::addLayer(Image* image, int param, float angleOffset, float offsetX, float offsetY,
                         bool rotate, PixelOpKind opKind) {
    layers.push_back(
        {image, static_cast<std::uint32_t>(param), rotate, angleOffset, offsetX, offsetY, opKind});
}

// Value 0 turns the layers by 1 - gap half-turns counter-clockwise, 1 by as
// much clockwise. A layer that does not turn and has the knob's size is
// copied as it is; only the others are resampled. An empty layer image has
// nothing to draw (and no width to scale by).
void ImageKnob::draw(ViewContext* ctx) {
    dirty = false;
    drawBackground(ctx);
    const float v = getValue();
    Canvas& c = *ctx->canvas;
    if (c.beginDraw() == 0) {
        const Rect& b = bounds;
        const int size = std::min(b.right - b.left, b.bottom - b.top);
        const float f = gap * 0.5f + (1.0f - gap) * v;
        const float turn = 1.0f - 2.0f * f;
        for (const KnobLayer& layer : layers) {
            const Image* image = layer.image;
            const bool drawable = image && image->width > 0;
            c.pushOp(layer.opKind, layer.param);
            if (drawable && !layer.rotate && image->width == size) {
                if (image->pixels)
                    c.copyPixels(b.left, b.top, b.right - 1, b.bottom - 1, image->pixels,
                                 image->width, image->height, 0, 0);
            } else if (drawable) {
                const float angle = (layer.rotate ? turn : 0.0f) + layer.angleOffset;
                const float scale = static_cast<float>(size / image->width);
                drawImageRotated(b.left, b.top, b.right, b.bottom, &c, image, angle, scale,
                                 layer.offsetX, layer.offsetY);
            }
            c.popOp();
            if (layer.opKind == OpWriteAlpha) {
                c.pushOp(OpBlendDestAlpha, 0);
                c.drawRect(b.left, b.top, b.right - 1, b.bottom - 1, true, layer.param);
                c.popOp();
            }
        }
        c.endDraw();
    }
    View::draw(ctx);
}
