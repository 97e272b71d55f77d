// The comparison the caches trust: one differing pixel anywhere, including
// the ones past the last whole group, must be seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixels/same_pixels.h"

namespace {

TEST(SamePixels, SeesOneDifferingPixelAnywhere) {
    for (std::size_t count = 0; count <= 35; ++count) {
        std::vector<Color> a(count + 1);
        for (std::size_t i = 0; i < a.size(); ++i) {
            a[i] = static_cast<Color>(0x01010101u * (i + 1));
        }
        std::vector<Color> b = a;
        b[count] ^= 1u; // beyond the compared pixels
        EXPECT_TRUE(samePixels(a.data(), b.data(), count)) << count;
        for (std::size_t at = 0; at < count; ++at) {
            std::vector<Color> c = a;
            c[at] ^= 0x80000000u;
            EXPECT_FALSE(samePixels(a.data(), c.data(), count)) << count << " at " << at;
        }
    }
}

} // namespace
