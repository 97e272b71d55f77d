#include "widgets/image_knob.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "draw/memory_access.h"
#include "draw/pixel_runs.h"
#include "draw/rotated_image.h"
#include "pixels/image.h"
#include "widgets/image_view.h"

namespace {

// One layer under its own stage: copied as it is when it does not turn and
// has the knob's size, resampled otherwise, from the kept source if given.
void drawLayer(Canvas& c, const Rect& b, const KnobLayer& layer, int size, float turn,
               RotationSource* kept) {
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
    if (kept)
        drawImageRotated(b.left, b.top, b.right, b.bottom, &c, image, angle, scale, layer.offsetX,
                         layer.offsetY, *kept);
    else
        drawImageRotated(b.left, b.top, b.right, b.bottom, &c, image, angle, scale, layer.offsetX,
                         layer.offsetY);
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
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0)
        return {};
    return {image->pixels, image->pixels + static_cast<std::size_t>(image->width) * image->height};
}

bool sameAsCopy(const Image* image, const std::vector<Color>& copy) {
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0)
        return copy.empty();
    return copy.size() == static_cast<std::size_t>(image->width) * image->height &&
           std::memcmp(copy.data(), image->pixels, copy.size() * sizeof(Color)) == 0;
}

// Hands take(from, count) each run of the background image's pixels that
// the tiled view copies under the knob, rows from the top, each row's pieces
// from the left: the view's source rows and columns wrap around the image
// from its offsets, as ImageView's tiling does.
template <class Take> void forEachBackgroundRun(const ImageView& view, int w, int h, Take take) {
    const Image& image = *view.image;
    const auto wrap = [](int offset, int size) {
        const int r = offset % size;
        return r < 0 ? r + size : r;
    };
    const int firstX = wrap(view.srcX, image.width);
    const int firstY = wrap(view.srcY, image.height);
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
        if (layer.rotate || layer.opKind == OpGammaMap)
            break;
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

bool ImageKnob::keptMatches() const {
    const StillSource& k = keptFrom;
    const Image* image = background->image;
    if (!kept || !backgroundCoversKnob() || !sameRect(k.bounds, bounds) || k.image != image ||
        k.pixels != image->pixels || k.width != image->width || k.height != image->height ||
        k.srcX != background->srcX || k.srcY != background->srcY ||
        k.backgroundChanges != backgroundChanges || stillLayerCount() != k.layers.size())
        return false;
    auto layer = layers.begin();
    for (const StillLayer& still : k.layers) {
        const KnobLayer& now = *layer++;
        if (!sameLayer(still.layer, now) || still.pixels != pixelsOf(now.image) ||
            still.width != widthOf(now.image) || still.height != heightOf(now.image))
            return false;
    }
    const Color* copied = k.backgroundCopy.data();
    bool same = true;
    forEachBackgroundRun(*background, bounds.right - bounds.left, bounds.bottom - bounds.top,
                         [&](const Color* from, int count) {
                             same = same && std::memcmp(copied, from, sizeof(Color) * count) == 0;
                             copied += count;
                         });
    if (!same)
        return false;
    layer = layers.begin();
    for (const StillLayer& still : k.layers)
        if (!sameAsCopy((layer++)->image, still.copy))
            return false;
    return true;
}

void ImageKnob::keepComposite(Canvas& c, std::size_t stillLayers) {
    kept = false;
    madeKept = false;
    if (!backgroundCoversKnob() || !canvasTakesComposite(c))
        return;
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    keptPixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&keptPixels[static_cast<std::size_t>(y) * w],
                    pixelAddress(c.sink, bounds.left, bounds.top + y), sizeof(Color) * w);
    const Image* image = background->image;
    keptFrom.bounds = bounds;
    keptFrom.image = image;
    keptFrom.pixels = image->pixels;
    keptFrom.width = image->width;
    keptFrom.height = image->height;
    keptFrom.srcX = background->srcX;
    keptFrom.srcY = background->srcY;
    keptFrom.backgroundChanges = backgroundChanges;
    keptFrom.backgroundCopy.clear();
    forEachBackgroundRun(*background, w, h, [&](const Color* from, int count) {
        keptFrom.backgroundCopy.insert(keptFrom.backgroundCopy.end(), from, from + count);
    });
    keptFrom.layers.clear();
    auto layer = layers.begin();
    for (std::size_t i = 0; i < stillLayers; ++i, ++layer)
        keptFrom.layers.push_back({*layer, pixelsOf(layer->image), widthOf(layer->image),
                                   heightOf(layer->image), copyOf(layer->image)});
    kept = true;
}

std::size_t ImageKnob::copiedRunAt(std::list<KnobLayer>::const_iterator from) const {
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    std::size_t run = 0;
    for (auto it = from; it != layers.end(); ++it, ++run) {
        const Image* image = it->image;
        // An alpha mask is followed by its fill, which this run leaves out.
        if (!image || !image->pixels || it->rotate || image->width != w || image->height != h ||
            w != h || it->opKind == OpWriteAlpha || !copiesPixelByPixel(it->opKind))
            break;
    }
    return run;
}

bool ImageKnob::madeMatches(std::list<KnobLayer>::const_iterator from, std::size_t run) const {
    if (!madeKept || madeFrom.size() != run)
        return false;
    auto layer = from;
    for (const MadeLayer& made : madeFrom) {
        const KnobLayer& now = *layer++;
        if (!sameLayer(made.layer, now) ||
            std::memcmp(made.pixels.data(), now.image->pixels, made.pixels.size() * sizeof(Color)))
            return false;
    }
    return true;
}

// Draws the run over a copy of the kept composite, on memory of its own.
void ImageKnob::keepMade(std::list<KnobLayer>::const_iterator from, std::size_t run) {
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    keptMade = keptPixels;
    MemoryCanvas made(w, h, keptMade.data());
    made.beginDraw();
    const Rect all = {0, 0, w, h};
    madeFrom.clear();
    auto layer = from;
    for (std::size_t i = 0; i < run; ++i, ++layer) {
        drawLayer(made, all, *layer, w, 0.0f, nullptr);
        const Color* pixels = layer->image->pixels;
        madeFrom.push_back({*layer, std::vector<Color>(pixels, pixels + keptMade.size())});
    }
    made.endDraw();
    madeRun.clear();
    for (const MadeLayer& m : madeFrom)
        madeRun.push_back({m.pixels.data(), m.layer.opKind, m.layer.param});
    madeKept = true;
}

// Value 0 turns the layers by 1 - gap half-turns counter-clockwise, 1 by as
// much clockwise. Layers from `from` (the index-th) on are drawn; with keep,
// the composite is taken once the first stillLayers of them are down. A draw
// from the kept composite (not keep) is a drag's, which draws the same
// images again and again: it samples the resampled ones from the sources
// kept for their places in the stack, and a copied run right after the
// first layer it draws changes only the pixels that layer changed, the
// others taking what the run made of the composite.
void ImageKnob::drawLayers(Canvas& c, std::list<KnobLayer>::const_iterator from, std::size_t index,
                           std::size_t stillLayers, bool keep) {
    const Rect& b = bounds;
    const int size = std::min(b.right - b.left, b.bottom - b.top);
    const float f = gap * 0.5f + (1.0f - gap) * getValue();
    const float turn = 1.0f - 2.0f * f;
    if (keep && index == stillLayers)
        keepComposite(c, stillLayers);
    if (!keep && layerSources.size() < layers.size())
        layerSources.resize(layers.size());
    for (auto it = from; it != layers.end(); ++it) {
        if (!keep && index == stillLayers + 1) {
            const std::size_t run = copiedRunAt(it);
            if (run > 0) {
                if (!madeMatches(it, run))
                    keepMade(it, run);
                redrawCopiedLayers(pixelAddress(c.sink, b.left, b.top), c.sink.rowStep,
                                   b.right - b.left, b.bottom - b.top, keptPixels.data(),
                                   keptMade.data(), madeRun.data(), static_cast<int>(run));
                std::advance(it, static_cast<std::ptrdiff_t>(run) - 1);
                index += run;
                continue;
            }
        }
        const KnobLayer& layer = *it;
        drawLayer(c, b, layer, size, turn, keep ? nullptr : &layerSources[index]);
        if (layer.opKind == OpWriteAlpha) {
            ScopedOp fill(c, OpBlendDestAlpha, 0);
            c.drawRect(b.left, b.top, b.right - 1, b.bottom - 1, true, layer.param);
        }
        if (++index == stillLayers && keep)
            keepComposite(c, stillLayers);
    }
}

// The background and the still layers before the first turning one come
// out the same at every value, so a draw at a new value copies them as the
// last full draw left them and draws only the layers after them (see
// drawLayers for what else it keeps). A draw at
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
    if (newValue && keptMatches()) {
        if (c.beginDraw() == 0) {
            if (canvasTakesComposite(c)) {
                background->dirty = false;
                const int w = bounds.right - bounds.left;
                const int h = bounds.bottom - bounds.top;
                for (int y = 0; y < h; ++y)
                    std::memcpy(pixelAddress(c.sink, bounds.left, bounds.top + y),
                                &keptPixels[static_cast<std::size_t>(y) * w], sizeof(Color) * w);
                drawLayers(c, std::next(layers.cbegin(), static_cast<std::ptrdiff_t>(stillLayers)),
                           stillLayers, stillLayers, false);
                c.endDraw();
                View::draw(ctx);
                return;
            }
            c.endDraw();
        }
    }
    kept = false;
    drawBackground(ctx);
    if (c.beginDraw() == 0) {
        drawLayers(c, layers.cbegin(), 0, stillLayers, true);
        c.endDraw();
    }
    View::draw(ctx);
}
