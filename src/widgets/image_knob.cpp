#include "widgets/image_knob.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "draw/memory_access.h"
#include "draw/pixel_runs.h"
#include "draw/rotated_image.h"
#include "pixels/image.h"
#include "pixels/same_pixels.h"
#include "widgets/image_view.h"

namespace {

// Every row of the knob counts as changed whole.
void changedWhole(std::vector<ColumnSpan>* changed, const Rect& b) {
    if (changed) {
        changed->assign(static_cast<std::size_t>(b.bottom - b.top),
                        ColumnSpan{0, b.right - b.left});
    }
}

// One layer under its own stage: copied as it is when it does not turn and
// has the knob's size, resampled otherwise, from the converted source if
// given. With `changed`, also says which columns of each row it may have
// changed: those a resampled layer drew, every one for the others.
void drawLayer(Canvas& c, const Rect& b, const KnobLayer& layer, int size, float turn,
               RotationSource* source, std::vector<ColumnSpan>* changed) {
    const Image* image = layer.image;
    if (!image || image->width <= 0) {
        changedWhole(changed, b);
        return;
    }
    ScopedOp op(c, layer.opKind, layer.param);
    if (!layer.rotate && image->width == size) {
        if (image->pixels) {
            c.copyPixels(b.left, b.top, b.right - 1, b.bottom - 1, image->pixels, image->width,
                         image->height, 0, 0);
        }
        changedWhole(changed, b);
        return;
    }
    const float angle = (layer.rotate ? turn : 0.0f) + layer.angleOffset;
    // Layers scale by whole factors, so the division is of integers: a
    // 20-pixel layer on a 40-pixel knob is drawn twice as large, a 30-pixel
    // one at its own size.
    const float scale = static_cast<float>(size / image->width);
    if (source && changed) {
        changed->resize(static_cast<std::size_t>(b.bottom - b.top));
        drawImageRotated(b.left, b.top, b.right, b.bottom, &c, image, angle, scale, layer.offsetX,
                         layer.offsetY, *source, changed->data());
    } else if (source) {
        drawImageRotated(b.left, b.top, b.right, b.bottom, &c, image, angle, scale, layer.offsetX,
                         layer.offsetY, *source);
    } else {
        drawImageRotated(b.left, b.top, b.right, b.bottom, &c, image, angle, scale, layer.offsetX,
                         layer.offsetY);
    }
}

// Bit for bit, so that a NaN matches itself and 0 does not match -0.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool sameLayer(const KnobLayer& a, const KnobLayer& b) {
    return a.image == b.image && a.param == b.param && a.rotate == b.rotate &&
           sameBits(a.angleOffset, b.angleOffset) && sameBits(a.offsetX, b.offsetX) &&
           sameBits(a.offsetY, b.offsetY) && a.opKind == b.opKind;
}

const Color* pixelsOf(const Image* image) {
    return image ? image->pixels : nullptr;
}
std::int32_t widthOf(const Image* image) {
    return image ? image->width : 0;
}
std::int32_t heightOf(const Image* image) {
    return image ? image->height : 0;
}

std::vector<Color> copyOf(const Image* image) {
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0) {
        return {};
    }
    return {image->pixels, image->pixels + static_cast<std::size_t>(image->width) * image->height};
}

bool sameAsCopy(const Image* image, const std::vector<Color>& copy) {
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0) {
        return copy.empty();
    }
    return copy.size() == static_cast<std::size_t>(image->width) * image->height &&
           samePixels(copy.data(), image->pixels, copy.size());
}

// Hands take(from, count) each run of the background image's pixels that
// the tiled view copies under the knob, rows from the top, each row's pieces
// from the left: the view's source rows and columns wrap around the image
// from its offsets, as ImageView's tiling does.
template <class Take> void forEachBackgroundRun(const ImageView& view, int w, int h, Take take) {
    const Image& image = *view.image;
    const int firstX = wrapTileOffset(view.srcX, image.width);
    const int firstY = wrapTileOffset(view.srcY, image.height);
    for (int y = 0; y < h; ++y) {
        const Color* row =
            image.pixels + static_cast<std::size_t>((firstY + y) % image.height) * image.width;
        for (int x = 0, sx = firstX; x < w; sx = 0) {
            const int count = std::min(w - x, image.width - sx);
            take(row + sx, count);
            x += count;
        }
    }
}

} // namespace

ImageKnob::ImageKnob(const Rect* bounds, ControlListener* listener, int tag, int steps)
    : Knob(bounds, listener, tag, steps) {}

void ImageKnob::addLayer(Image* image, int param, float angleOffset, float offsetX, float offsetY,
                         bool rotate, PixelOpKind opKind) {
    layers.push_back(
        {image, static_cast<std::uint32_t>(param), rotate, angleOffset, offsetX, offsetY, opKind});
}

std::size_t ImageKnob::stillLayerCount() const {
    std::size_t count = 0;
    for (const KnobLayer& layer : layers) {
        if (layer.rotate || layer.opKind == OpGammaMap) {
            break;
        }
        ++count;
    }
    return count;
}

bool ImageKnob::backgroundCoversKnob() const {
    const ImageView& bg = *background;
    return bg.image && bg.image->pixels && bg.image->width > 0 && bg.image->height > 0 &&
           bg.tiled && !bg.blended && sameRect(bg.bounds, bounds) && !bg.children.next &&
           !bg.backdropView;
}

bool ImageKnob::canvasTakesComposite(const Canvas& c) const {
    return runsTakeFastPath(c) && !c.sink.head && bounds.left >= 0 && bounds.top >= 0 &&
           bounds.left < bounds.right && bounds.top < bounds.bottom &&
           bounds.right <= c.sink.clipWidth && bounds.bottom <= c.sink.clipHeight;
}

bool ImageKnob::compositeMatches() const {
    const Composite& k = composite;
    const Image* image = background->image;
    if (!k.valid || !backgroundCoversKnob() || !sameRect(k.bounds, bounds) || k.image != image ||
        k.imagePixels != image->pixels || k.width != image->width || k.height != image->height ||
        k.srcX != background->srcX || k.srcY != background->srcY ||
        k.backgroundChanges != backgroundChanges || stillLayerCount() != k.layers.size()) {
        return false;
    }
    auto layer = layers.begin();
    for (const StillLayer& still : k.layers) {
        const KnobLayer& now = *layer++;
        if (!sameLayer(still.layer, now) || still.pixels != pixelsOf(now.image) ||
            still.width != widthOf(now.image) || still.height != heightOf(now.image)) {
            return false;
        }
    }
    const Color* copied = k.backgroundCopy.data();
    bool same = true;
    forEachBackgroundRun(*background, bounds.right - bounds.left, bounds.bottom - bounds.top,
                         [&](const Color* from, int count) {
                             same =
                                 same && samePixels(copied, from, static_cast<std::size_t>(count));
                             copied += count;
                         });
    if (!same) {
        return false;
    }
    layer = layers.begin();
    for (const StillLayer& still : k.layers) {
        if (!sameAsCopy((layer++)->image, still.copy)) {
            return false;
        }
    }
    return true;
}

void ImageKnob::takeComposite(Canvas& c, std::size_t stillLayers) {
    Composite& k = composite;
    k.valid = false;
    runResult.valid = false;
    if (!backgroundCoversKnob() || !canvasTakesComposite(c)) {
        return;
    }
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    k.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(&k.pixels[static_cast<std::size_t>(y) * w],
                    pixelAddress(c.sink, bounds.left, bounds.top + y), sizeof(Color) * w);
    }
    const Image* image = background->image;
    k.bounds = bounds;
    k.image = image;
    k.imagePixels = image->pixels;
    k.width = image->width;
    k.height = image->height;
    k.srcX = background->srcX;
    k.srcY = background->srcY;
    k.backgroundChanges = backgroundChanges;
    k.backgroundCopy.clear();
    forEachBackgroundRun(*background, w, h, [&](const Color* from, int count) {
        k.backgroundCopy.insert(k.backgroundCopy.end(), from, from + count);
    });
    k.layers.clear();
    auto layer = layers.begin();
    for (std::size_t i = 0; i < stillLayers; ++i, ++layer) {
        k.layers.push_back({*layer, pixelsOf(layer->image), widthOf(layer->image),
                            heightOf(layer->image), copyOf(layer->image)});
    }
    k.valid = true;
}

std::size_t ImageKnob::copiedRunAt(std::list<KnobLayer>::const_iterator from) const {
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    std::size_t run = 0;
    for (auto it = from; it != layers.end(); ++it, ++run) {
        const Image* image = it->image;
        // An alpha mask is followed by its fill, which this run leaves out.
        if (!image || !image->pixels || it->rotate || image->width != w || image->height != h ||
            w != h || it->opKind == OpWriteAlpha || !copiesPixelByPixel(it->opKind)) {
            break;
        }
    }
    return run;
}

bool ImageKnob::runResultMatches(std::list<KnobLayer>::const_iterator from, std::size_t run) const {
    if (!runResult.valid || runResult.layers.size() != run) {
        return false;
    }
    auto layer = from;
    for (const RunLayer& was : runResult.layers) {
        const KnobLayer& now = *layer++;
        if (!sameLayer(was.layer, now) ||
            !samePixels(was.pixels.data(), now.image->pixels, was.pixels.size())) {
            return false;
        }
    }
    return true;
}

// Draws the run over a copy of the composite, on memory of its own.
void ImageKnob::takeRunResult(std::list<KnobLayer>::const_iterator from, std::size_t run) {
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    RunResult& r = runResult;
    r.pixels = composite.pixels;
    MemoryCanvas own(w, h, r.pixels.data());
    own.beginDraw();
    const Rect all = {0, 0, w, h};
    r.layers.clear();
    auto layer = from;
    for (std::size_t i = 0; i < run; ++i, ++layer) {
        drawLayer(own, all, *layer, w, 0.0f, nullptr, nullptr);
        const Color* pixels = layer->image->pixels;
        r.layers.push_back({*layer, std::vector<Color>(pixels, pixels + r.pixels.size())});
    }
    own.endDraw();
    r.run.clear();
    for (const RunLayer& m : r.layers) {
        r.run.push_back({m.pixels.data(), m.layer.opKind, m.layer.param});
    }
    r.valid = true;
}

namespace {

// Value 0 turns the layers by 1 - gap half-turns counter-clockwise, 1 by as
// much clockwise.
float turnAt(float gap, float value) {
    const float f = gap * 0.5f + (1.0f - gap) * value;
    return 1.0f - 2.0f * f;
}

// The layer's mask, when it lays one down, filled with its colour, which
// may change every row whole.
void fillMask(Canvas& c, const Rect& b, const KnobLayer& layer, std::vector<ColumnSpan>* changed) {
    if (layer.opKind == OpWriteAlpha) {
        ScopedOp fill(c, OpBlendDestAlpha, 0);
        c.drawRect(b.left, b.top, b.right - 1, b.bottom - 1, true, layer.param);
        changedWhole(changed, b);
    }
}

} // namespace

void ImageKnob::drawAll(Canvas& c, float value, std::size_t stillLayers) {
    const Rect& b = bounds;
    const int size = std::min(b.right - b.left, b.bottom - b.top);
    const float turn = turnAt(gap, value);
    std::size_t index = 0;
    if (stillLayers == 0) {
        takeComposite(c, stillLayers);
    }
    for (const KnobLayer& layer : layers) {
        drawLayer(c, b, layer, size, turn, nullptr, nullptr);
        fillMask(c, b, layer, nullptr);
        if (++index == stillLayers) {
            takeComposite(c, stillLayers);
        }
    }
}

// A drag draws the same images again and again: the resampled ones are
// sampled from the sources kept for their places in the stack, and a copied
// run right after the first layer drawn is drawn again only over the columns
// that layer drew in, the others taking what the run made of the composite.
void ImageKnob::drawOverComposite(Canvas& c, float value, std::size_t stillLayers) {
    const Rect& b = bounds;
    const int size = std::min(b.right - b.left, b.bottom - b.top);
    const float turn = turnAt(gap, value);
    if (layerSources.size() < layers.size()) {
        layerSources.resize(layers.size());
    }
    std::size_t index = stillLayers;
    for (auto it = std::next(layers.cbegin(), static_cast<std::ptrdiff_t>(stillLayers));
         it != layers.end(); ++it) {
        if (index == stillLayers + 1) {
            const std::size_t run = copiedRunAt(it);
            if (run > 0) {
                if (!runResultMatches(it, run)) {
                    takeRunResult(it, run);
                }
                redrawCopiedLayers(pixelAddress(c.sink, b.left, b.top), c.sink.rowStep,
                                   b.right - b.left, b.bottom - b.top, firstChanged.data(),
                                   runResult.pixels.data(), runResult.run.data(),
                                   static_cast<int>(run));
                std::advance(it, static_cast<std::ptrdiff_t>(run) - 1);
                index += run;
                continue;
            }
        }
        std::vector<ColumnSpan>* changed = index == stillLayers ? &firstChanged : nullptr;
        drawLayer(c, b, *it, size, turn, &layerSources[index], changed);
        fillMask(c, b, *it, changed);
        ++index;
    }
}

// The background and the still layers before the first turning one come
// out the same at every value, so a draw at a new value copies them as the
// last full draw left them and draws only the layers after them. A draw at
// the value already shown was asked for by something else (an area
// invalidated, a new look), so it draws everything and keeps it afresh. A
// layer that does not turn and has the knob's size is copied as it is; only
// the others are resampled. An empty layer image has nothing to draw (and no
// width to scale by).
void ImageKnob::draw(ViewContext* ctx) {
    dirty = false;
    Canvas& c = *ctx->canvas;
    const float v = getValue();
    const bool newValue = !drawnBefore || !sameBits(v, valueDrawn);
    drawnBefore = true;
    valueDrawn = v;
    const std::size_t stillLayers = stillLayerCount();
    if (newValue && compositeMatches()) {
        if (c.beginDraw() == 0) {
            if (canvasTakesComposite(c)) {
                background->dirty = false;
                const int w = bounds.right - bounds.left;
                const int h = bounds.bottom - bounds.top;
                for (int y = 0; y < h; ++y) {
                    std::memcpy(pixelAddress(c.sink, bounds.left, bounds.top + y),
                                &composite.pixels[static_cast<std::size_t>(y) * w],
                                sizeof(Color) * w);
                }
                drawOverComposite(c, v, stillLayers);
                c.endDraw();
                View::draw(ctx);
                return;
            }
            c.endDraw();
        }
    }
    composite.valid = false;
    drawBackground(ctx);
    if (c.beginDraw() == 0) {
        drawAll(c, v, stillLayers);
        c.endDraw();
    }
    View::draw(ctx);
}
