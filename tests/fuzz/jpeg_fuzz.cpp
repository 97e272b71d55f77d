// Feeds arbitrary bytes to the JPEG decoder: it must refuse them or decode
// them without reading outside the input or writing outside its buffers.
#include "jpeg/decode_jpeg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Large frames only cost time: every MCU past the data decodes from the
    // same endless one bits.
    const unsigned maxPixels = 1u << 20;
    Image out;
    if (decodeJpeg(data, static_cast<unsigned>(size), &out, maxPixels)) {
        if (out.width < 1 || out.height < 1)
            __builtin_trap();
        // Read every pixel so that an image shorter than its size shows up.
        volatile std::uint32_t sink = 0;
        for (int i = 0; i < out.width * out.height; ++i)
            sink = sink + out.pixels[i];
    }
    return 0;
}
