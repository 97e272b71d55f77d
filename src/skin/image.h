// The module's one raster type: a block of 0xAARRGGBB pixels, rows top first
// and packed without padding. Canvases draw into it and widgets read the
// pixels directly, so the fields are public and their order is fixed.
#pragma once

#include <cstdint>

#include "draw/color.h"

class Image {
  public:
    Image() = default;
    Image(int width, int height);
    ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Allocates width × height pixels (each side at least 1), leaving them
    // uncleared: every producer writes all pixels before the image is read.
    Color* create(int width, int height);
    // Frees the block, owned or not, and returns to the empty state.
    void reset();
    // Swaps rows top for bottom; only for images that own their block.
    void flipRows();

    // Reads a Windows bitmap held in memory. Returns 0, or 1 (too short for the
    // file header), 2 (not "BM"), 3 (data ends before the pixel data) with the
    // image unchanged, or 4 (pixel data too short or unreadable) with the image
    // created but its pixels undefined. A size of 0 trusts the data's length.
    int loadBmp(const unsigned char* data, unsigned size);

    // Maps every byte of every pixel, the top byte included, through
    // 255 × (byte / 255)^power.
    void applyGamma(double power);
    // Copies each pixel's blue byte into its top byte.
    void alphaFromBlue();
    void xorPixels(std::uint32_t value);

    Color* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t owned = 0;
};
