// A knob drawn as a stack of image layers over its background, each through
// a pixel operator of its own; turning layers rotate with the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "draw/canvas.h"
#include "draw/copied_layers.h"
#include "draw/rotation_source.h"
#include "widgets/knob.h"

class Image;

struct KnobLayer {
    // Not owned: the module's images outlive every knob.
    Image* image;
    // The operator's parameter; for OpWriteAlpha also the colour that fills
    // the mask the layer lays down.
    std::uint32_t param;
    bool rotate;
    // Half-turns added to the layer's angle.
    float angleOffset;
    // Sampling offsets of the rotated copy.
    float offsetX;
    float offsetY;
    PixelOpKind opKind;
};

class ImageKnob : public Knob {
  public:
    ImageKnob(const Rect* bounds, ControlListener* listener, int tag, int steps);
    void draw(ViewContext* ctx) override;

    // Appends a layer; layers are drawn in the order they were added.
    void addLayer(Image* image, int param, float angleOffset, float offsetX, float offsetY,
                  bool rotate, PixelOpKind opKind);

    std::list<KnobLayer> layers;

  private:
    // A layer as the kept composite was drawn with it, its image's size,
    // block and a copy of its pixels included.
    struct StillLayer {
        KnobLayer layer;
        const Color* pixels;
        std::int32_t width;
        std::int32_t height;
        std::vector<Color> copy;
    };
    // The background and the still layers before the first turning one, as
    // a full draw left them on the canvas (rows top first), with what they
    // were drawn from: the background's image and place, the pixels of it
    // the knob covers (a copy), and the still layers.
    struct Composite {
        bool valid = false;
        std::vector<Color> pixels;
        Rect bounds;
        const Image* image;
        const Color* imagePixels;
        std::int32_t width;
        std::int32_t height;
        std::int32_t srcX;
        std::int32_t srcY;
        std::uint32_t backgroundChanges;
        std::vector<Color> backgroundCopy;
        std::vector<StillLayer> layers;
    };
    // A layer of the copied run after the first layer the composite leaves
    // out, as the run's result was made with it.
    struct RunLayer {
        KnobLayer layer;
        std::vector<Color> pixels;
    };
    // What that run made of the composite, on memory of the knob's own (rows
    // top first), with the layers it was made from and the run as
    // redrawCopiedLayers takes it.
    struct RunResult {
        bool valid = false;
        std::vector<Color> pixels;
        std::vector<RunLayer> layers;
        std::vector<CopiedLayer> run;
    };

    // The leading layers whose pixels cannot change with the value nor with
    // the canvas: still ones, and not under OpGammaMap (the canvas's table).
    std::size_t stillLayerCount() const;
    // The background covers the knob with its image alone, so what the still
    // layers make of it depends on nothing the canvas held.
    bool backgroundCoversKnob() const;
    // The canvas is plain memory with no stage of its own and holds the
    // whole knob: the composite can be read from it and copied back as it is.
    bool canvasTakesComposite(const Canvas& c) const;
    // The pointers, sizes and fields the composite was made with hold, and
    // so do the pixels behind them, compared with copies: images may change
    // in place under the same pointer.
    bool compositeMatches() const;
    void takeComposite(Canvas& c, std::size_t stillLayers);
    // How many layers from `from` on each copy an image of the knob's size
    // pixel by pixel, so that what they make of a pixel depends on that
    // pixel alone.
    std::size_t copiedRunAt(std::list<KnobLayer>::const_iterator from) const;
    bool runResultMatches(std::list<KnobLayer>::const_iterator from, std::size_t run) const;
    void takeRunResult(std::list<KnobLayer>::const_iterator from, std::size_t run);
    // Every layer, taking the composite once the still ones are down.
    void drawAll(Canvas& c, float value, std::size_t stillLayers);
    // The layers after the still ones, over the composite copied back.
    void drawOverComposite(Canvas& c, float value, std::size_t stillLayers);

    Composite composite;
    RunResult runResult;
    // The resampled layers' images as drawImageRotated samples them, one
    // for each place in the stack; each checks its image's pixels itself.
    std::vector<RotationSource> layerSources;
    // The columns of each row the first layer drawn over the composite may
    // have changed.
    std::vector<ColumnSpan> firstChanged;
    bool drawnBefore = false;
    float valueDrawn = 0.0f;
};
