// A knob drawn as a stack of image layers over its background, each through
// a pixel operator of its own; turning layers rotate with the value.
#pragma once

#include <cstdint>
#include <list>

#include "draw/canvas.h"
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
};
