// An image under the view's children: one copy from a source offset, or
// tiles that cover the view, optionally mixed over what lies beneath by the
// image's alpha byte. The image is not owned.
#pragma once

#include <cstdint>

#include "widgets/view.h"

class Image;

class ImageView : public View {
  public:
    // Tiled, not blended.
    ImageView(const Rect* bounds, Image* image);
    // No image yet; not tiled, not blended.
    explicit ImageView(const Rect* bounds);
    void draw(ViewContext* ctx) override;

    bool tiled;
    bool blended = false;
    Image* image;
    // Where the copy starts in the image. Tiled, the offset shifts the
    // pattern: it applies to the first row and the first column of tiles.
    std::int32_t srcX = 0;
    std::int32_t srcY = 0;
};

// A tiling offset brought into 0..size-1 (size above 0): the first tile
// starts there, so every tile is at least one pixel wide and high and the
// tiling always advances.
inline int wrapTileOffset(int offset, int size) {
    const int r = offset % size;
    return r < 0 ? r + size : r;
}
