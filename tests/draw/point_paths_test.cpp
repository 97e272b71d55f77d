// Points, lines, circles and float rectangles over plain memory blend their
// points and partly covered pixels without the chain. Random circles, large
// and small, filled and not, lines and points across them and rectangles
// around them,
// partly off the canvas, must give the chain's pixels under no stage, every
// listed kind and a chain of two, on rows top-down and bottom-up, and the
// fast path must take exactly the points' pixels on the canvas wherever a
// stage has a one-pixel form.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "canvas_fixture.h"
#include "draw/pixel_runs.h"
#include "draw/stage_loops.h"

namespace {

constexpr int kW = 41;
constexpr int kH = 29;

struct Circle {
    float cx;
    float cy;
    float r;
    bool filled;
    std::uint32_t colour;
};

std::vector<Circle> randomCircles(Rng& r, bool allowFilled) {
    std::vector<Circle> circles;
    for (int i = 0; i < 12; ++i) {
        const float cx = r.coord(-15, kW + 15);
        const float cy = r.coord(-15, kH + 15);
        const float radius = r.below(6) == 0 ? r.coord(0, 1) : r.coord(1, 30);
        circles.push_back({cx, cy, radius, allowFilled && r.below(2) == 0, r.next() ^ (r.next() << 16)});
    }
    return circles;
}

void draw(Canvas& c, const std::vector<Circle>& circles) {
    for (const Circle& k : circles) {
        c.drawCircleF(k.cx, k.cy, k.r, k.filled, k.colour);
        c.drawLineF(k.cx - k.r, k.cy + k.r * 0.5f, k.cx + k.r * 0.8f, k.cy - k.r, ~k.colour);
        c.plotPoint(k.cx + 0.3f * k.r, k.cy - 0.7f, k.colour + 0x01030507u);
    }
}

// Filled float rectangles around the circles, their edges and corners
// partly covered (and, for the thin ones, no whole column between).
void drawRectangles(Canvas& c, const std::vector<Circle>& circles) {
    for (const Circle& k : circles) {
        c.drawRectF(k.cx - k.r, k.cy - 0.3f * k.r, k.cx + 0.6f * k.r, k.cy + k.r, true, k.colour ^ 0x5A5A5A5Au);
        c.drawRectF(k.cx + 0.25f, k.cy - k.r, k.cx + 0.75f, k.cy + 0.5f, true, ~k.colour);
    }
}

// Whether the points skip the chain under these stages.
bool pointsTakeFastPath(const std::vector<int>& kinds) {
    return kinds.empty() || (kinds.size() == 1 && stageLoopsOf(kinds[0]).onePixel != nullptr);
}

TEST(PointPaths, FastPointsMatchTheChainForEveryStage) {
    std::vector<std::vector<int>> chains = {{}};
    for (PixelOpKind kind : pixel_ops::allKinds) {
        chains.push_back({kind});
    }
    chains.push_back({OpBlend, OpXor});
    for (const std::vector<int>& chain : chains) {
        for (std::uint64_t seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(testing::Message() << "first stage " << (chain.empty() ? 0 : chain[0]) << " of "
                                            << chain.size() << ", seed " << seed);
            Rng r(seed * 31 + chain.size() * 7 + (chain.empty() ? 0 : chain[0]));
            std::vector<std::uint32_t> initial;
            for (int i = 0; i < kW * kH; ++i) {
                initial.push_back(r.next() ^ (r.next() << 16));
            }
            GuardedCanvas fast(kW, kH);
            GuardedCanvas reference(kW, kH);
            std::copy(initial.begin(), initial.end(), fast.data());
            std::copy(initial.begin(), initial.end(), reference.data());
            reference.canvas.fastPaths = false;
            BottomUpCanvas bottomUp(kW, kH, initial);
            bottomUp.beginDraw();
            Canvas* canvases[] = {&fast.canvas, &reference.canvas, &bottomUp};
            for (int kind : chain) {
                const std::uint32_t param = r.next() ^ (r.next() << 16);
                for (Canvas* c : canvases) {
                    c->pushOp(kind, param);
                }
            }
            const std::vector<Circle> circles = randomCircles(r, true);
            for (Canvas* c : canvases) {
                draw(*c, circles);
                drawRectangles(*c, circles);
            }
            EXPECT_TRUE(fast.guardsIntact());
            EXPECT_TRUE(bottomUp.guardsIntact());
            int mismatches = 0;
            for (int y = 0; y < kH && mismatches < 5; ++y) {
                for (int x = 0; x < kW && mismatches < 5; ++x) {
                    const std::uint32_t want = reference.at(x, y);
                    if (fast.at(x, y) != want || *bottomUp.address(x, y) != want) {
                        ++mismatches;
                        ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": chain " << want << " fast "
                                      << fast.at(x, y) << " bottom-up " << *bottomUp.address(x, y);
                    }
                }
            }
            EXPECT_EQ(reference.canvas.runPixels[RunPerPixel], 0u);
            EXPECT_EQ(fast.canvas.runPixels[RunPerPixel] > 0, pointsTakeFastPath(chain));
        }
    }
}

TEST(PointPaths, FastPathTakesEveryPointPixelOnTheCanvas) {
    Rng r(77);
    for (int round = 0; round < 20; ++round) {
        const std::vector<Circle> circles = randomCircles(r, false);
        for (int kind : {OpNone, OpWriteAlpha, OpGammaMap}) {
            GuardedCanvas fast(kW, kH);
            fast.canvas.pushOp(kind, 0x80402010u);
            draw(fast.canvas, circles);
            // The chain's record of every point pixel, on the canvas or not.
            RecordingCanvas recorded;
            draw(recorded, circles);
            std::uint64_t onCanvas = 0;
            for (const RecordedPixel& p : recorded.pixels) {
                onCanvas += p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH;
            }
            const std::uint64_t expected =
                pointsTakeFastPath(kind == OpNone ? std::vector<int>{} : std::vector{kind}) ? onCanvas : 0;
            EXPECT_EQ(fast.canvas.runPixels[RunPerPixel], expected) << "round " << round << " kind " << kind;
        }
    }
}

} // namespace
