// Feeds arbitrary bytes to the JPEG decoder: it must refuse them or decode
// them without reading outside the input or writing outside its buffers, and
// the blue mask of what it decodes must hold the picture's blue.
#include "jpeg/decode_jpeg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The work of an input grows with its frame, not with its bytes: every
    // MCU past the data decodes from the same endless one bits, searching
    // every code length for each of its coefficients, and a file's last frame
    // header is the one decoded, however small the first. Under the
    // sanitizers that costs 0.3 to 0.4 us a pixel, so the frame is held to
    // 2^14 pixels in whole MCUs (128 x 128): a few milliseconds an input at
    // most, and every layout, edge strip and restart path still fits
    // several MCUs.
    const unsigned maxPixels = 1u << 14;
    Image out;
    if (decodeJpeg(data, static_cast<unsigned>(size), &out, maxPixels)) {
        if (out.width < 1 || out.height < 1) {
            __builtin_trap();
        }
        Image mask;
        if (!decodeJpegBlueMask(data, static_cast<unsigned>(size), &mask, maxPixels) || mask.width != out.width ||
            mask.height != out.height) {
            __builtin_trap();
        }
        // Every pixel is read, so that an image shorter than its size shows up.
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                const std::uint32_t blue = out.pixels[(out.height - 1 - y) * out.width + x] & 0xFFu;
                if (mask.pixels[y * out.width + x] != blue * 0x01010101u) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}
