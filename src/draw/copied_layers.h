// Layers copied over a rectangle, each an image of the rectangle's size
// under one stage, drawn again over plain memory only where the pixels under
// them may have changed since a full draw: elsewhere a pixel takes what the
// layers made of it then.
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/column_span.h"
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

// Over the w x h pixels from `pixels` (rows `stride` apart), which are what
// `made` was made from except in the columns `changed` gives for each row: a
// pixel outside them takes its counterpart in `made`, the others get the
// layers copied over them in order, as a copy of each layer under its stage
// would draw them. `made` holds rows of w pixels; every layer must copy
// pixel by pixel.
void redrawCopiedLayers(std::uint32_t* pixels, std::ptrdiff_t stride, int w, int h,
                        const ColumnSpan* changed, const Color* made, const CopiedLayer* layers,
                        int count);
