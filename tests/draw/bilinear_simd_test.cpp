// The shortcuts of the vector blend that are not plain lane-for-lane copies
// of the scalar operations: the division by 255 done as two products and a
// sum, the packing in single precision with its fallback, and a block of one
// colour taken as that colour unblended.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

// Weights where rounding is at its worst: none, the smallest, a half, just
// below one, and the fractions a source coordinate near 1, 20 and 40 leaves.
std::vector<float> awkwardWeights() {
    std::vector<float> w = {0.0f, 0x1p-23f, 0x1p-20f, 0.5f, std::nextafter(0.5f, 0.0f), std::nextafter(1.0f, 0.0f)};
    for (float whole : {1.0f, 20.0f, 40.0f}) {
        for (int k = 1; k < 64; ++k) {
            const float sx = whole + static_cast<float>(k) * 0.015625f + static_cast<float>(k % 7) * 0x1p-18f;
            w.push_back(sx - std::trunc(sx));
        }
    }
    return w;
}

TEST(BilinearSimd, ABlockOfOneColourSamplesToThatColour) {
    const std::vector<float> weights = awkwardWeights();
    int compared = 0;
    for (std::uint32_t k = 0; k < 256; ++k) {
        // Every byte in some channel, with its neighbours in the others.
        const std::uint32_t p = k | (255 - k) << 8 | ((k * 7) & 255) << 16 | ((k * 13 + 1) & 255) << 24;
        const __m128 f = bilinear_simd::pixelFractions(p);
        for (float fx : weights) {
            for (float fy : weights) {
                const bilinear_simd::Weights w{_mm_set1_ps(1 - fx), _mm_set1_ps(fx), _mm_set1_ps(1 - fy),
                                               _mm_set1_ps(fy)};
                const __m128i c = bilinear_simd::packedChannels(bilinear_simd::blendFractions(f, f, f, f, w));
                ASSERT_EQ(static_cast<std::uint32_t>(_mm_cvtsi128_si32(bilinear_simd::packColors(c, c, c, c))), p)
                    << std::hex << p << std::hexfloat << " fx " << fx << " fy " << fy;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 1000000);
}

} // namespace
