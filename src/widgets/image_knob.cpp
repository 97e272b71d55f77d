#include "widgets/image_knob.h"

#include <algorithm>

#include "draw/rotated_image.h"
#include "pixels/image.h"

namespace {

// One layer under its own stage: copied as it is when it does not turn and
// has the knob's size, resampled otherwise.
void drawLayer(Canvas& c, const Rect& b, const KnobLayer& layer, int size, float turn) {
    const Image* image = layer.image;
    if (!image || image->width <= 0)
        return;
    ScopedOp op(c, layer.opKind, layer.param);
    if (!layer.rotate && image->width == size) {
        if (image->pixels)
            c.copyPixels(b.left, b.top, b.right - 1, b.bottom - 1, image->pixels, image->width,
                         image->height, 0, 0);
        return;
    }
    const float angle = (layer.rotate ? turn : 0.0f) + layer.angleOffset;
    const float scale = static_cast<float>(size / image->width);
    drawImageRotated(b.left, b.top, b.right, b.bottom, &c, image, angle, scale, layer.offsetX,
                     layer.offsetY);
}

} // namespace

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
            drawLayer(c, b, layer, size, turn);
            if (layer.opKind == OpWriteAlpha) {
                ScopedOp fill(c, OpBlendDestAlpha, 0);
                c.drawRect(b.left, b.top, b.right - 1, b.bottom - 1, true, layer.param);
            }
        }
        c.endDraw();
    }
    View::draw(ctx);
}
