// The pixels drawImageRotated samples, in the form it samples them: each
// pixel's channels as fractions. A call converts what it needs; a caller
// that turns the same image again and again keeps the converted form in a
// RotationSource, which is checked against the image's pixels on every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels/color.h"

class Image;

namespace rotation {

// The top-left pixels (ix, iy) of the 2 x 2 blocks that may be drawn:
// x0..x1 and y0..y1, inclusive.
struct Origins {
    int x0;
    int x1;
    int y0;
    int y1;

    bool empty() const { return x1 < x0 || y1 < y0; }
    std::int64_t pixels() const {
        return static_cast<std::int64_t>(x1 - x0 + 2) * static_cast<std::int64_t>(y1 - y0 + 2);
    }
    bool covers(const Origins& o) const {
        return x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1;
    }
};

// One pixel's four channels (blue, green, red, alpha) over 255.
struct alignas(16) Fractions {
    float channels[4];
};

// Fractions on the heap at the boundary they need, which the allocator does
// not give on every target (32-bit Windows gives 8 bytes where 16 are due).
class FractionStore {
  public:
    // Room for count of them, the earlier ones lost.
    Fractions* hold(std::size_t count);

  private:
    std::vector<unsigned char> bytes;
};

// The converted pixels of the origins' blocks, rows of `stride` pixels from
// pixel (left, top) on, and, where known, which blocks are clear: `clear`
// holds a byte for each origin, in the same places, set when all four
// pixels of its block have a top byte of 0. The pixels are either
// `fractions` or, for an image of greys, `greys`: two floats for each
// pixel, its blue (which equals its green and red) and its top byte over
// 255; the other is null.
struct SourceBlocks {
    const Fractions* fractions;
    const float* greys;
    int left;
    int top;
    int stride;
    const std::uint8_t* clear;
};

// Converts the pixels of the origins' blocks (o.pixels() of them) of an
// image whose rows are `stride` pixels apart.
void convertBlocks(const Color* pixels, std::ptrdiff_t stride, const Origins& o,
                   Fractions* fractions);

// Converts the pixels of the origins' blocks of an image of greys into
// their grey and alpha fractions, two floats for each pixel.
void convertGreyBlocks(const Color* pixels, std::ptrdiff_t stride, const Origins& o, float* greys);

// Whether every one of the count pixels has equal blue, green and red.
bool allGrey(const Color* pixels, std::size_t count);

// Marks the origins' clear blocks (o.pixels() bytes, laid out as the
// fractions are) of an image whose rows are `stride` pixels apart.
void markClearBlocks(const Color* pixels, std::ptrdiff_t stride, const Origins& o,
                     std::uint8_t* clear);

// The smallest and largest row and column of the pixels whose top byte is set.
struct OpaqueBounds {
    bool any = false;
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
};

// The bounds of the pixels with a top byte set among the width x height
// pixels from (x0, y0) of an image whose rows are `stride` pixels apart.
OpaqueBounds opaqueBoundsOf(const Color* pixels, std::ptrdiff_t stride, int x0, int y0, int width,
                            int height);

} // namespace rotation

// The converted form of one image, kept by the caller between calls of
// drawImageRotated. It keeps a copy of the pixels it was made from and
// compares the image with it on every call, so pixels changed in place are
// converted again and never drawn stale.
class RotationSource {
  public:
    // Takes the image's pixels afresh unless they are the ones kept.
    void follow(const Image& image);
    const rotation::OpaqueBounds& opaque() const { return opaqueBounds; }
    // The converted blocks of the origins, converting them unless they are
    // kept already; false, converting nothing, when that would take more
    // than `limit` pixels.
    bool blocksOf(const rotation::Origins& o, std::int64_t limit, rotation::SourceBlocks& out);

    // How often the image's pixels were taken afresh.
    std::uint64_t imagesTaken = 0;

  private:
    std::vector<Color> pixels;
    int width = -1;
    int height = -1;
    rotation::OpaqueBounds opaqueBounds;
    // Every pixel grey: the blocks are converted to greys, not fractions.
    bool grey = false;
    std::vector<float> greys;
    bool converted = false;
    rotation::Origins region = {};
    rotation::FractionStore store;
    rotation::Fractions* fractions = nullptr;
    std::vector<std::uint8_t> clearBlocks;
};
