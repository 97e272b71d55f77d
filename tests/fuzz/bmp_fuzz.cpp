// Feeds arbitrary bytes with their true length to the bitmap reader: it must
// neither read past them nor create an image whose block differs from its
// sides.
#include "pixels/image.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A length of 0 would tell the reader to trust the data blindly.
    if (size == 0 || size > UINT_MAX) {
        return 0;
    }
    Image image;
    const int code = image.loadBmp(data, unsigned(size));
    if (code == 0 || code == 4) {
        if (image.owned != 1 || image.width < 1 || image.height < 1) {
            __builtin_trap();
        }
        // Touches every pixel the sides promise.
        image.xorPixels(0xFFFFFFFF);
    } else if (image.pixels != nullptr) {
        __builtin_trap();
    }
    return 0;
}
