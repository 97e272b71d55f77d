/*
 * Checks which source pixel a block copy puts at each place of the destination, and which places
 * it leaves alone. A table of small cases runs once with the fast paths on and once with them off,
 * against the same expected pixels, so the two cannot drift apart. The later tests cover a source
 * smaller than the rectangle, empty sources, a copy through a blend stage and a source that is the
 * canvas's own memory. Source pixels are numbered from 1, which makes a wrong position readable
 * from the value and leaves 0 to mean untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "canvas_fixture.h"

namespace {

std::vector<std::uint32_t> counting(int n, std::uint32_t first = 1) {
    std::vector<std::uint32_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), first);
    return v;
}

// Both corners are inclusive, so x0 = 0 and x1 = 3 is four pixels wide, and x1 below x0 is empty.
// A negative source size mirrors that axis, its magnitude being the real size. Cases that give {}
// expect an untouched canvas.
struct CopyCase {
    const char* name;
    int x0, y0, x1, y1;
    int srcWidth, srcHeight, srcX, srcY;
    // Expected 6 x 4 destination, 0 for untouched; source pixel i holds i + 1.
    std::uint32_t expected[4][6];
};

TEST(CopyPixels, BlocksMirrorsAndSourceClipping) {
    // Mirroring runs from the far edge of the rectangle, not of the source. With a -2 x -2 source
    // in the rectangle 0..3, pixel (3, 3) reads source (0, 0), value 1, and (2, 2) reads (1, 1),
    // value 4; the rows and columns before them have no source and stay 0.
    const CopyCase cases[] = {
        {"larger rectangle takes what the source has",
         0,
         0,
         5,
         3,
         3,
         2,
         0,
         0,
         {{1, 2, 3, 0, 0, 0}, {4, 5, 6, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {"mirrored horizontally",
         0,
         0,
         3,
         0,
         -4,
         1,
         0,
         0,
         {{4, 3, 2, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {"mirrored vertically from the last row",
         1,
         0,
         2,
         2,
         2,
         -3,
         0,
         0,
         {{0, 5, 6, 0, 0, 0}, {0, 3, 4, 0, 0, 0}, {0, 1, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {"mirrored both ways with a short source",
         0,
         0,
         3,
         3,
         -2,
         -2,
         0,
         0,
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 4, 3, 0, 0}, {0, 0, 2, 1, 0, 0}}},
        {"srcX leaves two pixels a row",
         0,
         0,
         3,
         1,
         4,
         2,
         2,
         0,
         {{3, 4, 0, 0, 0, 0}, {7, 8, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {"srcY starts lower and stops at the last row",
         2,
         1,
         3,
         3,
         2,
         3,
         0,
         1,
         {{0, 0, 0, 0, 0, 0}, {0, 0, 3, 4, 0, 0}, {0, 0, 5, 6, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {"empty width", 5, 0, 4, 3, 2, 2, 0, 0, {}},
        {"empty height", 0, 2, 3, 1, 2, 2, 0, 0, {}},
        {"srcX past the row", 0, 0, 3, 3, 2, 2, 2, 0, {}},
        {"srcY past the source", 0, 0, 3, 3, 2, 2, 0, 5, {}},
        {"negative srcX keeps positions",
         0,
         0,
         3,
         0,
         3,
         1,
         -1,
         0,
         {{0, 1, 2, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {"negative srcY skips rows",
         0,
         0,
         1,
         3,
         2,
         2,
         0,
         -1,
         {{0, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
    };
    for (bool fast : {true, false}) {
        for (const CopyCase& c : cases) {
            GuardedCanvas g(6, 4, 0);
            g.canvas.fastPaths = fast;
            // Sixteen values are more than the eight of the largest source in the table, so
            // reading slightly past the declared size gives a wrong number that the comparison
            // catches.
            const std::vector<std::uint32_t> src = counting(16);
            g.canvas.copyPixels(c.x0, c.y0, c.x1, c.y1, src.data(), c.srcWidth, c.srcHeight, c.srcX, c.srcY);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 6; ++x) {
                    EXPECT_EQ(g.at(x, y), c.expected[y][x])
                        << c.name << " at " << x << "," << y << (fast ? " fast" : " reference");
                }
            }
        }
    }
}

TEST(CopyPixels, FourByFourIntoATenByTenRectangle) {
    // The background 0xEE lies outside the source values 1 to 16, so a stretched or repeated
    // source would show in the part that must stay untouched.
    GuardedCanvas g(12, 12, 0xEEu);
    const std::vector<std::uint32_t> src = counting(16);
    g.canvas.copyPixels(0, 0, 9, 9, src.data(), 4, 4, 0, 0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(g.at(x, y), x < 4 && y < 4 ? src[y * 4 + x] : 0xEEu);
        }
    }
}

TEST(CopyPixels, EmptySourceIsNeverRead) {
    // The rectangle lies well inside this huge canvas, so an empty record is due to the empty
    // source and not to clipping.
    RecordingCanvas canvas;
    canvas.copyPixels(0, 0, 9, 9, nullptr, 0, 0, 0, 0);
    const std::uint32_t one = 1;
    canvas.copyPixels(0, 0, 9, 9, &one, 0, 5, 0, 0);
    canvas.copyPixels(0, 0, 9, 9, &one, 5, 0, 0, 0);
    EXPECT_TRUE(canvas.pixels.empty());
}

TEST(CopyPixels, StagesSeeEverySourcePixel) {
    GuardedCanvas g(4, 1, 0x00000010u);
    const std::uint32_t src[4] = {0x80000020u, 0xFF000020u, 0x00000020u, 0x40000020u};
    // The stage must be pushed before the copy. The expected weight is the source's own top byte,
    // here 0x80, 0xFF, 0 and 0x40, and the expected result has its top byte cleared.
    g.canvas.pushOp(OpBlendSourceAlpha, 0);
    g.canvas.copyPixels(0, 0, 3, 0, src, 4, 1, 0, 0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(g.at(x, 0), mixColor(src[x], 0x10u, static_cast<int>(src[x] >> 24)) & 0xFFFFFFu);
    }
}

TEST(CopyPixels, SourceInsideTheCanvasIsReadPixelByPixel) {
    // Copying a row one to the right over itself: each pixel reads the one
    // just written, so the first value runs along the row, as the chain does
    // one pixel at a time (a block move would shift the row instead).
    for (bool fast : {true, false}) {
        // The row starts as 10, 11, 12, 13, 14, 15. A block move would leave 10, 10, 11, 12, 13,
        // 14, while copying one pixel at a time leaves 10 everywhere.
        GuardedCanvas g(6, 1, 0);
        for (int x = 0; x < 6; ++x) {
            g.data()[x] = 10u + x;
        }
        g.canvas.fastPaths = fast;
        g.canvas.copyPixels(1, 0, 5, 0, g.data(), 6, 1, 0, 0);
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(g.at(x, 0), 10u) << x << (fast ? " fast" : " reference");
        }
    }
}

} // namespace
