// One scene that uses every primitive under every stage kind, reduced to a
// hash. The value was recorded on Linux x86-64; the same hash under Wine
// shows that the 32-bit Windows build draws bit-identical pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/canvas.h"
#include "draw/rotated_image.h"
#include "pixels/image.h"

namespace {

// Takes each pixel's bytes from low to high by shifting, so the hash does not depend on the byte
// order of the machine. The multiplication wraps modulo 2^64, and the order of pixels counts.
std::uint64_t fnv1a(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::uint32_t p : pixels) {
        for (int k = 0; k < 4; ++k) {
            h = (h ^ ((p >> (8 * k)) & 0xFFu)) * 0x100000001B3ull;
        }
    }
    return h;
}

// Draws the whole scene into a zeroed buffer and returns its hash. Many stages read the pixel
// already there, so the order of the calls is as much a part of the result as their arguments.
std::uint64_t drawScene(bool fastPaths) {
    constexpr int w = 96;
    constexpr int h = 64;
    std::vector<std::uint32_t> pixels(w * h);
    MemoryCanvas canvas(w, h, pixels.data());
    canvas.beginDraw();
    canvas.fastPaths = fastPaths;
    canvas.gradientRect(0, 0, w - 1, h - 1, true, 0x10204080u, 0xF0C08040u, 0x80FF0010u, 0x2000FF7Fu);
    Image layer(21, 17);
    // The colour bytes are 1, 2 and 3 times i % 80, at most 79 * 3 = 237, so no channel carries
    // into the next.
    for (int i = 0; i < 21 * 17; ++i) {
        layer.pixels[i] = 0x01000000u * static_cast<std::uint32_t>((i * 37) & 0xFF) +
                          0x00010203u * static_cast<std::uint32_t>(i % 80);
    }
    const int kinds[] = {OpNone,
                         OpBlend,
                         OpAnd,
                         OpOr,
                         OpXor,
                         OpAddBiased,
                         OpSubtractBiased,
                         OpAddBiasedDouble,
                         OpMultiply,
                         OpChecker,
                         OpGammaMap,
                         OpWriteAlpha,
                         OpBlendSourceAlpha,
                         OpBlendDestAlpha,
                         OpColorKey};
    // The index picks the kind and also places and colours the shapes, so reordering the kinds
    // changes the hash. The bound is the length of the list above.
    for (int i = 0; i < 15; ++i) {
        const float f = static_cast<float>(i);
        const std::uint32_t colour = 0x9E3779B9u * static_cast<std::uint32_t>(i + 1);
        // Outside the checker the parameter runs from 128 to at most 128 + 9 * 14 = 254, within
        // one byte.
        canvas.setOp(kinds[i], kinds[i] == OpChecker ? 0x00010203u : 0x80u + 9u * i);
        canvas.fillRect(i * 5 - 3, i * 3 - 2, i * 5 + 9, i * 3 + 6, colour);
        canvas.drawRect(i * 6, 40 - i, i * 6 + 7, 50, false, colour ^ 0xFFu);
        canvas.hLine(-4, i * 4, w + 4, colour >> 3);
        canvas.vLine(i * 6 + 2, -3, h + 3, colour << 5);
        canvas.drawLineF(1.3f + f * 5.7f, 0.25f, 90.1f - f * 3.3f, 63.9f - f, colour);
        canvas.drawRectF(f * 6.1f + 0.3f, 10.6f + f, f * 6.1f + 9.75f, 20.0f + f * 1.5f, true, colour | 0xFF000000u);
        canvas.drawRectF(f * 6.1f + 0.6f, 30.2f, f * 6.1f + 4.25f, 36.7f, false, colour);
        canvas.drawCircleF(48.0f + f * 1.37f, 32.0f - f * 0.81f, 0.7f + f * 1.9f, (i & 1) == 0, colour);
        canvas.gradientRect(70, i * 4, 95, i * 4 + 5, (i & 1) != 0, colour, ~colour, colour * 3u, colour ^ 0x00FF00FFu);
        // Negative sizes mirror the source. Bits 0 and 1 of i choose the signs, so each run of
        // four stages covers all four orientations, and the box reaches below the canvas to test
        // the clip.
        canvas.copyPixels(i * 6 - 8, h - 12, i * 6 + 4, h + 2, layer.pixels, (i & 1) ? -21 : 21, (i & 2) ? -17 : 17,
                          i % 5, i % 3);
        drawImageRotated(10 + i * 4, 8, 40 + i * 4, 38, &canvas, &layer, 0.137f * f - 0.9f, 0.8f + 0.11f * f,
                         0.3f * f - 1.0f, 0.5f - 0.2f * f);
        canvas.plotPoint(3.3f * f - 1.1f, 60.7f - 2.2f * f, colour);
        // The last point lies at x = 98, past the right edge of the 96-wide canvas.
        canvas.blendPixel(i * 7, i * 4, colour, i * 17);
    }
    return fnv1a(pixels);
}

// One value for both runs ties the run loops to the per-pixel chain: a loop that differs in a
// single bit fails the first check alone.
TEST(SceneHash, EveryPrimitiveUnderEveryStage) {
    EXPECT_EQ(drawScene(true), 13294666429300649682ull);
    EXPECT_EQ(drawScene(false), 13294666429300649682ull);
}

} // namespace
