/*
 * Checks the canvas's lines, rectangles, circles and gradients in two ways. A RecordingCanvas
 * lists the pixels a call emits, so order and repeats can be compared; a GuardedCanvas holds real
 * pixels, so blended results can be read back. Fractional shapes are held either to the simpler
 * calls they are made of, such as plotPoint, or to weights from the canvas's gamma table.
 * Gradients are compared with a plain pixel-by-pixel version written here, and both rest on the
 * fixed sequence of DitherRandom.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas_fixture.h"
#include "draw/dither_random.h"

namespace {

// Drops the colours but keeps order and duplicates, so a comparison fails on a pixel drawn twice
// or at the wrong moment.
std::vector<std::pair<int, int>> positions(const std::vector<RecordedPixel>& pixels) {
    std::vector<std::pair<int, int>> out;
    for (const RecordedPixel& p : pixels) {
        out.emplace_back(p.x, p.y);
    }
    return out;
}

// a and b are the two ends along the line and fixed is the other coordinate. An end before the
// start gives no pixels, while equal ends give one.
TEST(Runs, LinesAreInclusiveAndNeverSwapped) {
    struct Case {
        const char* name;
        bool horizontal;
        int a;
        int fixed;
        int b;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"hLine reversed", true, 5, 3, 4, {}},
        {"hLine one pixel", true, 5, 3, 5, {{5, 3}}},
        {"hLine left to right", true, 1, 2, 3, {{1, 2}, {2, 2}, {3, 2}}},
        {"vLine reversed", false, 4, 1, 3, {}},
        {"vLine top to bottom", false, 0, 7, 2, {{7, 0}, {7, 1}, {7, 2}}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        if (c.horizontal) {
            canvas.hLine(c.a, c.fixed, c.b, 1u);
        } else {
            // vLine takes its fixed coordinate first, where hLine takes it between the two ends.
            canvas.vLine(c.fixed, c.a, c.b, 1u);
        }
        EXPECT_EQ(positions(canvas.pixels), c.expected) << c.name;
    }
}

TEST(Runs, FillRectVisitsRowsLeftToRightThroughTheChain) {
    RecordingCanvas canvas;
    // The stage combines the source with this destination: 0x0000FF00 xor 0x000000FF is
    // 0x0000FFFF. Pixels that bypassed the chain would be recorded as plain 0x000000FF.
    canvas.destination = 0x0000FF00u;
    canvas.pushOp(OpXor, 0);
    canvas.fillRect(1, 2, 3, 3, 0x000000FFu);
    const std::vector<std::pair<int, int>> order = {{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    EXPECT_EQ(positions(canvas.pixels), order);
    for (const RecordedPixel& p : canvas.pixels) {
        EXPECT_EQ(p.colour, 0x0000FFFFu);
    }
    // The recording only grows, so it is emptied before each comparison. The xor stage stays
    // pushed.
    canvas.pixels.clear();
    canvas.drawRect(1, 2, 3, 3, true, 0x000000FFu);
    EXPECT_EQ(positions(canvas.pixels), order);
    canvas.pixels.clear();
    // One rectangle is reversed in x and the other in y; either is enough to make it empty.
    canvas.fillRect(4, 0, 3, 5, 1u);
    canvas.fillRect(0, 4, 5, 3, 1u);
    EXPECT_TRUE(canvas.pixels.empty());
}

TEST(Runs, OutlineOrderAndSinglePixelRows) {
    RecordingCanvas canvas;
    canvas.drawRect(0, 0, 2, 2, false, 1u);
    // The top row comes first, then the right pixel before the left one on the row between, then
    // the bottom row. No corner appears twice.
    const std::vector<std::pair<int, int>> outline = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(positions(canvas.pixels), outline);

    // A one-row outline draws its row twice, which shows under a blend.
    GuardedCanvas g(8, 4, 0);
    g.canvas.pushOp(OpBlend, 128);
    g.canvas.drawRect(2, 2, 5, 2, false, 0xFFu);
    for (int x = 0; x < 8; ++x) {
        // The first half-weight blend brings 0 to about half of 0xFF, and the second covers half
        // of what remains, giving 0xC0. A row drawn once would stay near 0x80.
        EXPECT_EQ(g.at(x, 2), x >= 2 && x <= 5 ? 0xC0u : 0u) << x;
    }
}

TEST(Runs, OutlineLeavesTheInside) {
    GuardedCanvas g(4, 4, 0);
    g.canvas.drawRect(0, 0, 3, 3, false, 7u);
    int border = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inner = x > 0 && x < 3 && y > 0 && y < 3;
            EXPECT_EQ(g.at(x, y), inner ? 0u : 7u);
            border += g.at(x, y) == 7u;
        }
    }
    // Two full rows of four and two side pixels on each of the two rows between: 4 + 4 + 2 + 2.
    EXPECT_EQ(border, 12);
}

// Both ends are plotted first, then unit steps along the longer axis, so a whole-length line plots
// its end twice. The end with the smaller y is the start; with equal y the given order stays, and
// the leftward case steps by -1. In the fractional case x goes 1.5, 2.5 and stops, since 3.5 is
// past 2.75, and y grows by 0.5 / 2.25 a step.
TEST(DrawLineF, PlotsStartEndThenSteps) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        std::vector<std::pair<float, float>> points;
    };
    const Case cases[] = {
        {"x-major whole", 0, 0, 4, 0, {{0, 0}, {4, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"ordered by y", 3, 2, 1, 0, {{1, 0}, {3, 2}, {2, 1}, {3, 2}}},
        {"y-major", 0, 0, 1, 4, {{0, 0}, {1, 4}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1, 4}}},
        {"leftward", 4, 1, 2, 1, {{4, 1}, {2, 1}, {3, 1}, {2, 1}}},
        {"zero length", 2, 2, 2, 2, {{2, 2}, {2, 2}}},
        {"fractional",
         0.5f,
         0,
         2.75f,
         0.5f,
         {{0.5f, 0}, {2.75f, 0.5f}, {1.5f, 0.5f / 2.25f}, {2.5f, 0.5f / 2.25f + 0.5f / 2.25f}}},
    };
    for (const Case& c : cases) {
        RecordingCanvas line;
        line.drawLineF(c.x0, c.y0, c.x1, c.y1, 0xFFu);
        RecordingCanvas points;
        for (const auto& [x, y] : c.points) {
            points.plotPoint(x, y, 0xFFu);
        }
        // Expected points go through plotPoint too, so this holds the line to its sequence of
        // points without repeating how a point is spread over pixels.
        EXPECT_EQ(line.pixels, points.pixels) << c.name;
    }
}

TEST(DrawRectF, FractionalColumnsBlendWithGammaCoverage) {
    GuardedCanvas g(24, 6, 0);
    g.canvas.drawRectF(10.25f, 0.0f, 20.25f, 4.0f, true, 0xFFu);
    const std::uint8_t* gamma = g.canvas.gammaTable;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 24; ++x) {
            std::uint32_t expected = 0;
            // A whole y1 is inclusive: 0.0 to 4.0 fills five rows, and row 5 must stay clear.
            if (y <= 4) {
                if (x == 10) {
                    // The weights are coverage out of 255, looked up in the gamma table. The
                    // fraction 0.25 gives 63.75, cut to 63, for the right column; the left column
                    // keeps the rest, 255 - 63 = 192.
                    expected = mixColor(0xFFu, 0, gamma[192]);
                } else if (x == 20) {
                    expected = mixColor(0xFFu, 0, gamma[63]);
                } else if (x > 10 && x < 20) {
                    expected = 0xFFu;
                }
            }
            EXPECT_EQ(g.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST(DrawRectF, WholeCornersMatchTheIntegerRectangle) {
    GuardedCanvas a(12, 12, 0);
    GuardedCanvas b(12, 12, 0);
    // The corners are given in reverse, and drawRectF puts them in order itself; the integer
    // fillRect draws nothing for such input.
    a.canvas.drawRectF(9.0f, 9.0f, 0.0f, 0.0f, true, 0x123456u);
    b.canvas.drawRect(0, 0, 9, 9, true, 0x123456u);
    EXPECT_EQ(a.pixels(), b.pixels());
}

TEST(DrawRectF, FractionalTopRowWeightsEndsAndMiddle) {
    // y0 = 0.5 gives fy0 = 127 and h = 2: the top edge row, then rows 1 and 2
    // in full; the row of y1 = 3.0 itself is not reached from a fractional y0.
    GuardedCanvas g(6, 5, 0);
    g.canvas.drawRectF(1.0f, 0.5f, 4.0f, 3.0f, true, 0xFFu);
    // Only the left end of the edge row goes through the gamma table; the middle is a plain 0x7F.
    // Column 4 gets nothing on this row, though rows 1 and 2 fill it.
    const std::uint32_t row0[6] = {0, mixColor(0xFFu, 0, g.canvas.gammaTable[126]), 0x7Fu, 0x7Fu, 0, 0};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(g.at(x, 0), row0[x]) << x;
        for (int y = 1; y <= 2; ++y) {
            EXPECT_EQ(g.at(x, y), x >= 1 && x <= 4 ? 0xFFu : 0u) << x << "," << y;
        }
        EXPECT_EQ(g.at(x, 3), 0u) << x;
    }
}

TEST(DrawRectF, OutlineIsFourLines) {
    RecordingCanvas rect;
    rect.drawRectF(5.5f, 4.0f, 1.0f, 1.25f, false, 0xFFu);
    RecordingCanvas lines;
    // The reversed corners are sorted first. The sides run from y0 + 1 = 2.25 to y1 - 1 = 3.0,
    // leaving the corners to the top and bottom lines, and the right side comes before the left.
    lines.drawLineF(1.0f, 1.25f, 5.5f, 1.25f, 0xFFu);
    lines.drawLineF(5.5f, 2.25f, 5.5f, 3.0f, 0xFFu);
    lines.drawLineF(1.0f, 2.25f, 1.0f, 3.0f, 0xFFu);
    lines.drawLineF(1.0f, 4.0f, 5.5f, 4.0f, 0xFFu);
    EXPECT_EQ(rect.pixels, lines.pixels);
}

TEST(DrawCircleF, RadiusBelowOneIsAScaledRimOfEightPoints) {
    RecordingCanvas rim;
    rim.drawCircleF(10.0f, 10.0f, 0.5f, false, 0xFFFFFFFFu);
    RecordingCanvas disc;
    disc.drawCircleF(10.0f, 10.0f, 0.5f, true, 0xFFFFFFFFu);
    RecordingCanvas points;
    const std::uint32_t scaled = scaleColor(0xFFFFFFFFu, 191);
    // The first four points lie on the axes at the radius. Each of the last four is one of those
    // moved by one unit along the tangent, as (10.5, 10) becomes (10.5, 11).
    const float pts[8][2] = {{10.5f, 10}, {9.5f, 10}, {10, 10.5f}, {10, 9.5f},
                             {10.5f, 11}, {9.5f, 9},  {9, 10.5f},  {11, 9.5f}};
    for (const auto& p : pts) {
        points.plotPoint(p[0], p[1], scaled);
    }
    // Each plotted point records four pixels, so eight points give 32.
    EXPECT_EQ(rim.pixels.size(), 32u);
    EXPECT_EQ(rim.pixels, points.pixels);
    EXPECT_EQ(disc.pixels, rim.pixels); // no spans below radius 1

    for (float r : {0.0f, -2.0f}) {
        RecordingCanvas none;
        none.drawCircleF(10.0f, 10.0f, r, true, 1u);
        EXPECT_TRUE(none.pixels.empty()) << r;
    }
    // A NaN radius ends after one pass of four points instead of looping.
    RecordingCanvas nan;
    nan.drawCircleF(10.0f, 10.0f, std::nanf(""), true, 1u);
    EXPECT_EQ(nan.pixels.size(), 16u);
}

TEST(DrawCircleF, FilledDiscCoversTheInsideAndNothingFar) {
    const float cx = 12.5f;
    const float cy = 11.25f;
    const float r = 6.0f;
    GuardedCanvas g(26, 24, 0);
    g.canvas.drawCircleF(cx, cy, r, true, 0xFFFFFFu);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 26; ++x) {
            // Distance is measured from pixel centres. The band from 4.5 to 8.5 around the radius
            // of 6 is left unchecked, because the rim's exact shape is not this test's concern.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d < r - 1.5f) {
                EXPECT_EQ(g.at(x, y), 0xFFFFFFu) << x << "," << y;
            } else if (d > r + 2.5f) { // the rotation runs slightly oval
                EXPECT_EQ(g.at(x, y), 0u) << x << "," << y;
            }
        }
    }
}

// These are the first values of the sample rand in the C standard. The gradients' dither is built
// on this sequence, so a change here changes their pixels.
TEST(DitherRandom, IsTheClassicGeneratorFromSeedOne) {
    DitherRandom random(1);
    const std::uint32_t expected[] = {16838, 5758, 10113, 17515, 31051};
    for (std::uint32_t e : expected) {
        EXPECT_EQ(random.next(), e);
    }
}

TEST(GradientRect, EqualCornersGiveThatColour) {
    for (bool withAlpha : {false, true}) {
        GuardedCanvas g(9, 7, 0xFFFFFFFFu);
        g.canvas.gradientRect(0, 0, 8, 6, withAlpha, 0xFF123456u, 0xFF123456u, 0xFF123456u, 0xFF123456u);
        for (std::uint32_t p : g.pixels()) {
            // The dither stays below one whole step, so exact channel values come out unchanged.
            // Without alpha the top byte is written as 0, not kept from the background.
            EXPECT_EQ(p, withAlpha ? 0xFF123456u : 0x00123456u);
        }
    }
}

TEST(GradientRect, HalfStepDithersBetweenNeighbours) {
    GuardedCanvas g(2, 1, 0xFFFFFFFFu);
    g.canvas.gradientRect(0, 0, 1, 0, false, 0, 0x00FF0000u, 0, 0x00FF0000u);
    EXPECT_EQ(g.at(0, 0), 0u);
    const std::uint32_t second = g.at(1, 0);
    // Steps divide by the width, 2, so the second pixel holds 255 / 2 = 127.5 in red rather than
    // the right corner's 255, and the noise picks 127 or 128.
    EXPECT_TRUE(second == 0x007F0000u || second == 0x00800000u) << std::hex << second;
}

TEST(GradientRect, AlphaInterpolatesWithoutNoise) {
    GuardedCanvas g(1, 4, 0);
    // All colour channels are 0 and noise alone cannot lift them to 1, so comparing whole pixels
    // tests the alpha by itself.
    g.canvas.gradientRect(0, 0, 0, 3, true, 0, 0, 0xFF000000u, 0xFF000000u);
    // (255 << 22) / 4 per row: 63.75, so 0, 63, 127, 191.
    const std::uint32_t alpha[] = {0, 63, 127, 191};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(g.at(0, y), alpha[y] << 24) << y;
    }
}

// The gradient as it is defined, one pixel at a time: 22-bit fixed-point
// channels stepped down the left and right edges and across each row, the
// dither drawn per pixel in row order from one generator seeded with 1.
std::vector<std::uint32_t> referenceGradient(int w, int h, bool withAlpha, const std::uint32_t corners[4]) {
    const auto unpack = [](std::uint32_t c, std::int32_t out[4]) {
        for (int k = 0; k < 4; ++k) {
            // Even 255 << 22 plus the largest noise stays below 2^30, so sums and differences fit
            // a signed 32-bit value.
            out[k] = static_cast<std::int32_t>((c >> (8 * k)) & 0xFFu) << 22;
        }
    };
    std::int32_t left[4], right[4], bottomLeft[4], bottomRight[4], leftStep[4], rightStep[4];
    unpack(corners[0], left);
    unpack(corners[1], right);
    unpack(corners[2], bottomLeft);
    unpack(corners[3], bottomRight);
    for (int k = 0; k < 4; ++k) {
        // Dividing by h, not h - 1, leaves the last row one step short of the bottom corners.
        // Signed division cuts toward zero, so a falling channel never goes below its target and
        // stays at 0 or above.
        leftStep[k] = (bottomLeft[k] - left[k]) / h;
        rightStep[k] = (bottomRight[k] - right[k]) / h;
    }
    DitherRandom random(1);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y) {
        std::int32_t value[4], step[4];
        for (int k = 0; k < 4; ++k) {
            value[k] = left[k];
            step[k] = (right[k] - left[k]) / w;
        }
        for (int x = 0; x < w; ++x) {
            // One draw serves all three colours. The largest noise is 32767 * 127 = 4161409, just
            // under 1 << 22 = 4194304, so it can raise a channel by at most one.
            const std::int32_t noise = static_cast<std::int32_t>(random.next()) * 127;
            // Alpha is cut without noise, but the draw above happens either way, so the sequence
            // is the same with and without alpha.
            std::uint32_t p = withAlpha ? static_cast<std::uint32_t>(value[3] >> 22) << 24 : 0;
            for (int k = 0; k < 3; ++k) {
                p |= static_cast<std::uint32_t>((value[k] + noise) >> 22) << (8 * k);
            }
            out.push_back(p);
            for (int k = 0; k < 4; ++k) {
                value[k] += step[k];
            }
        }
        // The edges move only after the row is done, so row 0 starts from the exact top corners.
        for (int k = 0; k < 4; ++k) {
            left[k] += leftStep[k];
            right[k] += rightStep[k];
        }
    }
    return out;
}

TEST(GradientRect, MatchesThePixelByPixelFormulation) {
    // Widths around groups of four and past the 256 pixels of one chunk,
    // rising and falling channels, with and without alpha.
    const struct {
        int w;
        int h;
        std::uint32_t corners[4];
    } cases[] = {
        {1, 5, {0x10203040u, 0xF0E0D0C0u, 0x00000000u, 0xFFFFFFFFu}},
        {3, 3, {0xFFFFFFFFu, 0x00000000u, 0x80808080u, 0x7F7F7F7Fu}},
        {4, 2, {0x00FF00FFu, 0xFF00FF00u, 0x12345678u, 0x87654321u}},
        {7, 9, {0xCCCCCCCCu, 0x33333333u, 0x33333333u, 0xCCCCCCCCu}},
        {40, 40, {0xFFCCCCCCu, 0xFFCCCCCCu, 0xFF4D4D4Du, 0xFF4D4D4Du}},
        {259, 3, {0x00000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x00000000u}},
        {517, 2, {0x01020304u, 0xFEFDFCFBu, 0x7F00FF80u, 0x80FF007Fu}},
    };
    for (const auto& c : cases) {
        for (bool withAlpha : {false, true}) {
            GuardedCanvas g(c.w, c.h, 0);
            // The far corner is inclusive, hence the - 1, while referenceGradient takes sizes.
            g.canvas.gradientRect(0, 0, c.w - 1, c.h - 1, withAlpha, c.corners[0], c.corners[1], c.corners[2],
                                  c.corners[3]);
            EXPECT_EQ(g.pixels(), referenceGradient(c.w, c.h, withAlpha, c.corners))
                << c.w << " x " << c.h << (withAlpha ? " with alpha" : "");
            // Writing a full group of four at the end of a width such as 3 or 7 could run past the
            // last row, where the pixel comparison cannot see it.
            EXPECT_TRUE(g.guardsIntact());
        }
    }
}

TEST(GradientRect, DitherAveragesToTheExactValue) {
    // Row 1 of a four-row gradient from 64 to 65 holds 64.25 in every channel,
    // so about a quarter of its pixels round up.
    const int n = 4096;
    const std::uint32_t from = 0x00404040u;
    const std::uint32_t to = 0x00414141u;
    GuardedCanvas tall(n, 4, 0);
    tall.canvas.gradientRect(0, 0, n - 1, 3, false, from, from, to, to);
    int up = 0;
    for (int x = 0; x < n; ++x) {
        const std::uint32_t p = tall.at(x, 1);
        // All three channels must round together, as they share one noise value; a mix such as
        // 0x00414040 fails here.
        ASSERT_TRUE(p == 0x00404040u || p == 0x00414141u) << std::hex << p;
        up += p == 0x00414141u;
    }
    // Rounding up needs noise of at least 0.75 * 2^22, a draw of 24770 or more out of 32768, which
    // is about 0.244 of the draws.
    EXPECT_NEAR(up / static_cast<double>(n), 0.25, 0.03);
}

TEST(GradientRect, EmptyRectanglesDrawNothingAndDrawingsRepeat) {
    RecordingCanvas canvas;
    // An end one below its start gives a width or height of 0, which would be the divisor of the
    // steps, so such calls must end before any are computed.
    canvas.gradientRect(3, 0, 2, 5, false, 1u, 2u, 3u, 4u);
    canvas.gradientRect(0, 3, 5, 2, false, 1u, 2u, 3u, 4u);
    EXPECT_TRUE(canvas.pixels.empty());

    // Each gradient starts its dither afresh, whatever was drawn before.
    GuardedCanvas a(20, 10, 0);
    GuardedCanvas b(20, 10, 0);
    a.canvas.gradientRect(0, 0, 19, 9, false, 0x102030u, 0x80A0C0u, 0x302010u, 0xC0A080u);
    // This small gradient lies wholly inside the next one, which overwrites it, so only a
    // generator carried over between calls could make the two canvases differ.
    b.canvas.gradientRect(0, 0, 5, 5, false, 0x777777u, 0, 0, 0x777777u);
    b.canvas.gradientRect(0, 0, 19, 9, false, 0x102030u, 0x80A0C0u, 0x302010u, 0xC0A080u);
    EXPECT_EQ(a.pixels(), b.pixels());
}

} // namespace
