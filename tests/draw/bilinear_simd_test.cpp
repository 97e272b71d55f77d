// The two shortcuts of the vector blend that are not plain lane-for-lane
// copies of the scalar operations: the division by 255 done as two products
// and a sum, and the packing in single precision with its fallback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "draw/bilinear_simd.h"

namespace {

float laneOf(__m128 v, int lane) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[lane];
}

TEST(BilinearSimd, EveryByteOver255IsTheCorrectlyRoundedQuotient) {
    for (int v = 0; v < 256; ++v) {
        const __m128 f = bilinear_simd::byteFractions(_mm_set_epi32(v, 255 - v, v, 255 - v));
        EXPECT_EQ(laneOf(f, 0), static_cast<float>(255 - v) / 255.0f) << v;
        EXPECT_EQ(laneOf(f, 1), static_cast<float>(v) / 255.0f) << v;
    }
}

// toColor's packing of one component.
int packedInDouble(float c) {
    return static_cast<int>(static_cast<double>(c) * 255.0 + 0.5);
}

TEST(BilinearSimd, PackingInSinglePrecisionMatchesDoubleAroundEveryHalf) {
    // Only where c x 255 comes close to a half can the float product round
    // the wrong way; walk a few hundred floats either side of each one, and
    // of both ends of the range.
    std::vector<float> starts = {0.0f, 1.0f};
    for (int k = 0; k < 256; ++k) {
        starts.push_back(static_cast<float>((k + 0.5) / 255.0));
    }
    int compared = 0;
    for (float start : starts) {
        float down = start;
        float up = start;
        for (int step = 0; step < 300; ++step) {
            for (float c : {down, up}) {
                if (c < 0.0f || c > 1.0001f) {
                    continue;
                }
                const __m128i packed = bilinear_simd::packedChannels(_mm_set_ps(c, 0.0f, c, 1.0f));
                alignas(16) std::int32_t n[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(n), packed);
                ASSERT_EQ(n[1], packedInDouble(c)) << std::hexfloat << c;
                ASSERT_EQ(n[3], packedInDouble(c)) << std::hexfloat << c;
                ASSERT_EQ(n[0], 255);
                ASSERT_EQ(n[2], 0);
                ++compared;
            }
            down = std::nextafter(down, -1.0f);
            up = std::nextafter(up, 2.0f);
        }
    }
    EXPECT_GT(compared, 100000);
}

} // namespace
