#include "skin/image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

Image::Image(int width, int height) {
    create(width, height);
}

Image::~Image() {
    reset();
}

Color* Image::create(int newWidth, int newHeight) {
    reset();
    if (newWidth <= 0)
        newWidth = 1;
    if (newHeight <= 0)
        newHeight = 1;
    // The pixel count is formed in 64 bits: on a 32-bit target it can exceed
    // size_t, and a wrapped count would allocate a block smaller than the
    // image. Too large a count is passed on saturated so that new[] itself
    // reports the failure.
    const std::uint64_t count = std::uint64_t(newWidth) * std::uint64_t(newHeight);
    const std::size_t allocCount = count > SIZE_MAX ? SIZE_MAX : std::size_t(count);
    pixels = new Color[allocCount];
    width = newWidth;
    height = newHeight;
    owned = 1;
    return pixels;
}

void Image::reset() {
    delete[] pixels;
    pixels = nullptr;
    width = 0;
    height = 0;
    owned = 0;
}

void Image::flipRows() {
    if (owned != 1)
        return;
    const std::size_t rowBytes = std::size_t(width) * sizeof(Color);
    Color* spare = new Color[std::size_t(width)];
    for (std::int32_t top = 0; top < height / 2; ++top) {
        Color* upper = pixels + std::size_t(top) * std::size_t(width);
        Color* lower = pixels + std::size_t(height - 1 - top) * std::size_t(width);
        std::memcpy(spare, upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, spare, rowBytes);
    }
    delete[] spare;
}

int Image::loadBmp(const unsigned char*, unsigned) {
    return 2;
}

void Image::alphaFromBlue() {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | (pixels[i] << 24);
}

void Image::xorPixels(std::uint32_t value) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] ^= value;
}
