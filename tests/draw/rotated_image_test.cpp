/*
 * Holds drawImageRotated to values worked out independently of it. A GuardedCanvas prefilled with
 * a marker shows which pixels were written and with what, while a RecordingCanvas shows the order
 * of the writes. Whole, half and quarter turns must reproduce image pixels exactly, a half-pixel
 * offset must average neighbours, and a sweep of angles, scales and offsets is compared bit for
 * bit with the same sum done through Vec4.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "canvas_fixture.h"
#include "draw/rotated_image.h"
#include "pixels/image.h"
#include "pixels/vec4.h"

namespace {

// Prefill that tells a skipped pixel from one drawn as 0. fillDistinct leaves the low half of the
// top byte 0 in images this small, so no source pixel can equal it.
constexpr std::uint32_t untouched = 0x01020304u;

// Pixel 10, at (2, 1) of an 8-wide image, becomes 0xA0000000 + 0x001E3246 = 0xA01E3246. The low 24
// bits alone tell pixels apart up to index 84, beyond which the product carries into the top byte;
// the largest image filled here has 64 pixels.
void fillDistinct(Image& image) {
    for (int i = 0; i < image.width * image.height; ++i) {
        image.pixels[i] =
            0x10000000u * static_cast<std::uint32_t>(i % 16) + 0x00030507u * static_cast<std::uint32_t>(i);
    }
}

// Does no bounds check, so callers test that the sample is inside first.
std::uint32_t imageAt(const Image& image, int x, int y) {
    return image.pixels[y * image.width + x];
}

// The destination (m, n) of a box the size of an 8 x 6 (or 8 x 8) image shows
// image point source(m, n) when that point is strictly inside, else nothing.
struct TurnCase {
    const char* name;
    int size;
    float angle;
    int (*sourceX)(int m, int n);
    int (*sourceY)(int m, int n);
};

TEST(DrawImageRotated, WholeTurnsSampleExactPixels) {
    // Coordinates turn about the centres of box and image. For the half turn the cosine is -1, so
    // m = 2 gives -(2 - 4) + 4 = 6, which is 8 - m. The quarter turn swaps the axes, so it needs
    // the square 8 x 8 image for the centres to agree.
    const TurnCase cases[] = {
        {"no turn", 6, 0.0f, [](int m, int) { return m; }, [](int, int n) { return n; }},
        {"half turn", 6, 1.0f, [](int m, int) { return 8 - m; }, [](int, int n) { return 6 - n; }},
        {"quarter turn", 8, 0.5f, [](int, int n) { return 8 - n; }, [](int m, int) { return m; }},
    };
    for (const TurnCase& c : cases) {
        Image image(8, c.size);
        fillDistinct(image);
        GuardedCanvas g(8, c.size, untouched);
        drawImageRotated(0, 0, 8, c.size, &g.canvas, &image, c.angle, 1.0f, 0.0f, 0.0f);
        for (int n = 0; n < c.size; ++n) {
            for (int m = 0; m < 8; ++m) {
                const int sx = c.sourceX(m, n);
                const int sy = c.sourceY(m, n);
                // The bounds are strict even for whole coordinates: column 1 and column 7 of the
                // 8-wide image are not drawn, so x samples run from 2 to 6.
                const bool inside = sx > 1 && sx < 7 && sy > 1 && sy < c.size - 1;
                EXPECT_EQ(g.at(m, n), inside ? imageAt(image, sx, sy) : untouched) << c.name << " at " << m << "," << n;
            }
        }
    }
}

TEST(DrawImageRotated, HalfPixelOffsetAveragesFourNeighbours) {
    Image image(6, 6);
    for (int i = 0; i < 36; ++i) {
        image.pixels[i] = 0;
    }
    image.pixels[2 * 6 + 2] = 0xFFFFFFFFu;
    GuardedCanvas g(6, 6, untouched);
    // Sampling at (m + 0.5, n + 0.5): pixel (2, 2) is a quarter of each of
    // the four samples that touch it.
    drawImageRotated(0, 0, 6, 6, &g.canvas, &image, 0.0f, 1.0f, 0.5f, 0.5f);
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}}) {
        EXPECT_EQ(g.at(x, y), 0x40404040u) << x << "," << y;
    }
    // Sample (3.5, 3.5) is inside but touches four zero pixels, so a 0 is written. Sample (0.5,
    // 0.5) for (0, 0) fails the strict bound of 1 and leaves the prefill.
    EXPECT_EQ(g.at(3, 3), 0u);
    EXPECT_EQ(g.at(0, 0), untouched);
}

TEST(DrawImageRotated, EmptyBoxesAndImagesDrawNothing) {
    Image image(8, 8);
    fillDistinct(image);
    Image empty;
    RecordingCanvas canvas;
    drawImageRotated(0, 0, 0, 8, &canvas, &image, 0.3f, 1.0f, 0.0f, 0.0f);
    drawImageRotated(0, 0, 8, 0, &canvas, &image, 0.3f, 1.0f, 0.0f, 0.0f);
    drawImageRotated(0, 0, 8, 8, &canvas, &empty, 0.3f, 1.0f, 0.0f, 0.0f);
    drawImageRotated(0, 0, 8, 8, &canvas, nullptr, 0.3f, 1.0f, 0.0f, 0.0f);
    // Nothing can be recorded without a canvas; this call passes by returning.
    drawImageRotated(0, 0, 8, 8, nullptr, &image, 0.3f, 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(canvas.pixels.empty());
}

TEST(DrawImageRotated, VisitsBottomRowFirstRightToLeft) {
    Image image(4, 4);
    fillDistinct(image);
    RecordingCanvas canvas;
    // Scale 4 maps the 2 x 2 box onto samples 1.75 and 2.0 of the image.
    drawImageRotated(10, 20, 12, 22, &canvas, &image, 0.0f, 4.0f, 0.0f, 0.0f);
    // Must stop on a wrong count, because the loop below indexes four entries.
    ASSERT_EQ(canvas.pixels.size(), 4u);
    const int order[4][2] = {{11, 21}, {10, 21}, {11, 20}, {10, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(canvas.pixels[i].x, order[i][0]) << i;
        EXPECT_EQ(canvas.pixels[i].y, order[i][1]) << i;
    }
}

TEST(DrawImageRotated, MatchesTheVec4Formulation) {
    // The blit works the bilinear sum out inline; it must give exactly what
    // Vec4's conversions and operators give, for any angle, scale and offset.
    Image image(23, 19);
    std::uint32_t seed = 99;
    for (int i = 0; i < 23 * 19; ++i) {
        seed = seed * 1103515245u + 12345u;
        image.pixels[i] = seed ^ (seed << 9);
    }
    // Angles are in half turns and run from -1.3 to about 1.47, scales from 0.6 to 1.4. The
    // periods 17, 7 and 5 share no factor, so no combination of scale and offsets repeats within
    // the 40 trials.
    for (int trial = 0; trial < 40; ++trial) {
        const float angle = -1.3f + 0.071f * static_cast<float>(trial);
        const float scale = 0.6f + 0.05f * static_cast<float>(trial % 17);
        const float offsetX = 0.37f * static_cast<float>(trial % 7) - 1.0f;
        const float offsetY = 0.29f * static_cast<float>(trial % 5) - 0.6f;
        GuardedCanvas g(30, 26, untouched);
        drawImageRotated(1, 2, 29, 25, &g.canvas, &image, angle, scale, offsetX, offsetY);

        const double theta = std::numbers::pi * angle;
        const float ca = static_cast<float>(std::cos(theta) / scale);
        const float sa = static_cast<float>(std::sin(theta) / scale);
        for (int n = 0; n < 23; ++n) {
            for (int m = 0; m < 28; ++m) {
                const float rx = static_cast<float>(m) - 28 * 0.5f;
                const float ry = static_cast<float>(n) - 23 * 0.5f;
                // Bit equality depends on this order of float operations: regrouping the sum or
                // folding the offset into the centre could round differently and move a sample
                // across a bound.
                const float sx = ca * rx - sa * ry + 23 * 0.5f + offsetX * scale;
                const float sy = sa * rx + ca * ry + 19 * 0.5f + offsetY * scale;
                std::uint32_t expected = untouched;
                if (1 < sx && sx < 22 && 1 < sy && sy < 18) {
                    const int ix = static_cast<int>(sx);
                    const int iy = static_cast<int>(sy);
                    const float fx = sx - static_cast<float>(ix);
                    const float fy = sy - static_cast<float>(iy);
                    const Vec4 p00 = fromColor(imageAt(image, ix, iy));
                    const Vec4 p10 = fromColor(imageAt(image, ix + 1, iy));
                    const Vec4 p01 = fromColor(imageAt(image, ix, iy + 1));
                    const Vec4 p11 = fromColor(imageAt(image, ix + 1, iy + 1));
                    expected =
                        ((p00 * (1 - fx) * (1 - fy) + p10 * fx * (1 - fy)) + (p01 * (1 - fx) * fy + p11 * fx * fy))
                            .toColor();
                }
                ASSERT_EQ(g.at(1 + m, 2 + n), expected) << trial << " at " << m << "," << n;
            }
        }
    }
}

} // namespace
