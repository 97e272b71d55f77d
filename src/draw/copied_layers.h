// Layers copied over a rectangle, each an image of the rectangle's size
// under one stage, drawn again over plain memory only where the pixels under
// them changed since a full draw: a pixel the same as then takes what the
// layers made of it then.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixels/color.h"

struct CopiedLayer {
    // Rows of the rectangle's width.
    const Color* pixels;
    // The stage kind it is copied under (a kind that adds no stage copies
    // it as it is) and the stage's parameter.
    int kind;
    std::uint32_t param;
};

// Whether a layer copied under this kind makes each pixel from nothing but
// its own source pixel and the pixel under it.
bool copiesPixelByPixel(int kind);

// Over the w x h pixels from `pixels` (rows `stride` apart): a pixel equal
// to its counterpart in `under` takes its counterpart in `made`, the others
// get the layers copied over them in order, as a copy of each layer under
// its stage would draw them. `under` and `made` hold rows of w pixels; every
// layer must copy pixel by pixel.
void redrawCopiedLayers(std::uint32_t* pixels, std::ptrdiff_t stride, int w, int h,
                        const Color* under, const Color* made, const CopiedLayer* layers,
                        int count);
