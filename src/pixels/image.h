// The module's one raster type: a block of 0xAARRGGBB pixels, rows top first
// and packed without padding. Canvases draw into it and widgets read the
// pixels directly, so the fields are public and their order is fixed.
#pragma once

#include <cstdint>

#include "pixels/color.h"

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

    // Reads a Windows bitmap held in memory. Returns 0, or with the image
    // unchanged 1 (shorter than the file header), 2 (not "BM") or 3 (ends
    // before the pixel data), or 4 (pixel data too short for the picture, or
    // of a depth that cannot be read) with the image created at 1 × 1. A size
    // of 0 means the length is unknown: the data is then trusted throughout.
    int loadBmp(const unsigned char* data, unsigned size);

    // Maps every byte of every pixel, the top byte included, through
    // 255 × (byte / 255)^power.
    void applyGamma(double power);
    // Copies each pixel's blue byte into its top byte.
    void alphaFromBlue();
    // Clears the top byte of each pixel in rows firstRow to lastRow and, in
    // each, columns firstColumn to lastColumn, kept to the image (all of it
    // by default).
    void clearAlpha(int firstRow = 0, int lastRow = INT32_MAX, int firstColumn = 0,
                    int lastColumn = INT32_MAX);
    void xorPixels(std::uint32_t value);

    Color* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t owned = 0;
};
