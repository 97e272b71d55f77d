// The run loops and the per-pixel chain must give the same pixels. Random
// primitives, partly off the canvas and with fractional edges, are drawn on
// canvases that take the fast paths (top-down and bottom-up), on one that is
// forced onto the chain, and on an oracle without clipping whose writer lets
// off-canvas pixels land in a margin; all must agree inside the canvas and no
// clipped canvas may touch memory outside its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "canvas_fixture.h"
#include "draw/pixel_runs.h"
#include "draw/rotated_image.h"
#include "draw/two_stage_rect.h"
#include "pixels/image.h"

namespace {

// A full row is nine groups of four and one pixel over, so loops that work in fours also have to
// handle a remainder.
constexpr int kW = 37;
constexpr int kH = 23;
// Must exceed the furthest a random primitive goes past an edge: a start up to 12 beyond it plus
// an extent of up to 25 gives 37, or just under 38 with fractions.
constexpr int offCanvasMargin = 40;
constexpr int reach = 12; // how far coordinates go past the edges

// The oracle: every pixel through the chain, nothing clipped.
class MarginCanvas : public Canvas {
  public:
    // Counted in pixels, since it indexes 32-bit values: 37 + 2 * 40 = 117.
    static constexpr int strideBytes = kW + 2 * offCanvasMargin;

    // Copies the starting picture into the middle of a larger zeroed buffer. It binds its own
    // writer and reader instead of calling beginDraw, and that keeps it off the fast path, as
    // runScene asserts.
    explicit MarginCanvas(const std::vector<std::uint32_t>& initial)
        : store(static_cast<std::size_t>(strideBytes * (kH + 2 * offCanvasMargin)), 0) {
        width = kW;
        height = kH;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                origin()[y * strideBytes + x] = initial[y * kW + x];
            }
        }
        // The base is canvas pixel (0, 0), not the start of the buffer, so negative coordinates
        // index back into the margin.
        sink.base = origin();
        sink.stride = strideBytes;
        bindPixelAccess(write, read);
    }

    // Pixel (0, 0) is element 40 * 117 + 40 = 4720 of the buffer, and pixel (-40, -40) is element
    // 0.
    std::uint32_t* origin() { return store.data() + offCanvasMargin * strideBytes + offCanvasMargin; }
    std::uint32_t at(int x, int y) { return origin()[y * strideBytes + x]; }

    // Set by write when a pixel falls even outside the margin. It is static because write receives
    // only the sink, so all oracles share it and a test that relies on it must clear it first.
    static inline bool escaped = false;

  private:
    // Accepts x from -40 to 76 and y from -40 to 62. Both have to be tested: an x of 77 would
    // still index the buffer, but as the first pixel of the next row.
    static bool inMargin(const PixelSink& s) {
        return s.x >= -offCanvasMargin && s.x < kW + offCanvasMargin && s.y >= -offCanvasMargin &&
               s.y < kH + offCanvasMargin;
    }
    static void write(PixelSink& s) {
        if (inMargin(s)) {
            s.base[s.y * s.stride + s.x] = s.colour;
        } else {
            // The pixel is dropped, so memory stays intact, and the flag lets runScene report that
            // the primitives have outgrown the margin.
            escaped = true;
        }
    }
    // Outside the margin there is no stored pixel, so a stage that reads the destination gets a
    // constant.
    static std::uint32_t read(PixelSink& s) { return inMargin(s) ? s.base[s.y * s.stride + s.x] : 0xDEADBEEFu; }

    std::vector<std::uint32_t> store;
};

// The input shared by every canvas of one comparison, settled entirely by the seed. Colours are
// often taken from a small palette, so that a colour key chosen from the same palette really meets
// matching pixels.
struct Scene {
    std::vector<std::uint32_t> initial;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> source; // srcW x srcH
    Image image;
    static constexpr int srcW = 19;
    static constexpr int srcH = 13;

    explicit Scene(std::uint64_t seed) : image(15, 12) {
        Rng r(seed);
        for (int i = 0; i < 8; ++i) {
            palette.push_back(r.next() ^ (r.next() << 16));
        }
        // These two entries, with alpha 0 and alpha 255, are among the three that paramFor picks a
        // colour key from.
        palette[1] &= 0x00FFFFFFu; // a transparent and an opaque colour
        palette[2] |= 0xFF000000u;
        for (int i = 0; i < kW * kH; ++i) {
            // About a quarter of the canvas takes palette colours and the rest is random; the
            // source below takes about half.
            initial.push_back(r.below(4) == 0 ? palette[r.below(8)] : r.next() ^ (r.next() << 16));
        }
        for (int i = 0; i < srcW * srcH; ++i) {
            source.push_back(r.below(2) == 0 ? palette[r.below(8)] : r.next() ^ (r.next() << 16));
        }
        for (int i = 0; i < 15 * 12; ++i) {
            image.pixels[i] = r.next() ^ (r.next() << 16);
        }
    }
};

// Draws one random primitive; the same seed gives the same call on any canvas.
void drawRandom(Canvas& c, std::uint64_t seed, const Scene& scene) {
    // The generator is built anew for each call, so every canvas sees the same sequence. Nothing
    // here may draw from it depending on the canvas, or the calls would drift apart.
    Rng r(seed);
    const auto colour = [&] { return scene.palette[r.below(8)]; };
    const auto x = [&] { return r.range(-reach, kW + reach); };
    const auto y = [&] { return r.range(-reach, kH + reach); };
    const auto fx = [&] { return r.coord(-reach, kW + reach); };
    const auto fy = [&] { return r.coord(-reach, kH + reach); };
    // Can be negative, so the far end may lie before the near one. The largest x is 37 + 12 + 25 =
    // 74, still inside the oracle's last column, 76.
    const auto extent = [&] { return r.range(-2, 25); };
    const int x0 = x();
    const int y0 = y();
    switch (r.below(16)) {
    case 0:
        c.hLine(x0, y0, x0 + extent(), colour());
        break;
    case 1:
        c.vLine(x0, y0, y0 + extent(), colour());
        break;
    // Rectangles, fractional rectangles and copies hold two of the sixteen cases each, so they
    // come up twice as often as the others.
    case 2:
    case 3:
        c.drawRect(x0, y0, x0 + extent(), y0 + extent(), r.below(2) == 0, colour());
        break;
    case 4:
        c.fillRect(x0, y0, x0 + extent(), y0 + extent(), colour());
        break;
    case 5:
        c.drawLineF(fx(), fy(), fx(), fy(), colour());
        break;
    case 6:
    case 7: {
        // Kept in variables because both corners are built from them; calling fx again would give
        // an unrelated position.
        const float a = fx();
        const float b = fy();
        c.drawRectF(a, b, a + r.coord(-2, 25), b + r.coord(-2, 25), r.below(3) != 0, colour());
        break;
    }
    case 8:
        c.drawCircleF(fx(), fy(), r.coord(0, 9), r.below(2) == 0, colour());
        break;
    case 9:
        c.gradientRect(x0, y0, x0 + extent(), y0 + extent(), r.below(2) == 0, colour(), colour(), colour(), colour());
        break;
    case 10:
    case 11: {
        // The signs of width and height are drawn separately, so copies meet all four
        // combinations. The source offsets run from -2 to 19 across and 13 down, that is from
        // before the first pixel to one past the last.
        const int w = r.below(2) == 0 ? Scene::srcW : -Scene::srcW;
        const int h = r.below(2) == 0 ? Scene::srcH : -Scene::srcH;
        c.copyPixels(x0, y0, x0 + extent(), y0 + extent(), scene.source.data(), w, h, r.range(-2, Scene::srcW),
                     r.range(-2, Scene::srcH));
        break;
    }
    case 12: {
        const float angle = r.coord(-2, 1);
        // Gives 0.5 to 2.25 in steps of a quarter, so images are both shrunk and enlarged.
        const float scale = 0.5f + static_cast<float>(r.below(8)) / 4.0f;
        drawImageRotated(x0, y0, x0 + extent(), y0 + extent(), &c, &scene.image, angle, scale, r.coord(-2, 1),
                         r.coord(-2, 1));
        break;
    }
    case 13:
        c.putPixel(x0, y0, colour());
        break;
    case 14:
        // The amount goes beyond 255 in both directions, so values outside a byte's range are
        // drawn as well.
        c.blendPixel(x0, y0, colour(), r.range(-300, 300));
        break;
    default:
        c.plotPoint(fx(), fy(), colour());
        break;
    }
}

struct Stage {
    int kind;
    std::uint32_t param;
};

// A parameter of interest for the kind, drawn per scene.
std::uint32_t paramFor(int kind, Rng& r, const Scene& scene) {
    switch (kind) {
    case OpBlend:
        return r.next();
    case OpAddBiased:
    case OpSubtractBiased:
    case OpAddBiasedDouble: {
        // Nine set values and one random. The random one is computed on every call, picked or not,
        // so the generator always moves on by two steps and the parameters after it do not depend
        // on the choice.
        const std::uint32_t biases[] = {0, 128, 255, 300, 383, 384, 510, 511, 600, r.next()};
        return biases[r.below(10)];
    }
    case OpChecker:
        // The low byte is 0 to 6, the two middle bytes are random and the top byte is zero.
        return static_cast<std::uint32_t>(r.below(7)) | (r.next() & 0xFFFF00u);
    case OpColorKey:
        // One of the first three palette colours, which also occur in the canvas, in the source
        // and among the drawing colours.
        return scene.palette[r.below(3)];
    default:
        return r.next();
    }
}

// Draws the same 30 random primitives on four canvases under the same stages, then compares them
// once at the end. Each primitive lands on the result of those before it, so stages that read the
// destination meet varied values, but a reported mismatch may come from any of the 30 calls.
void runScene(const std::vector<int>& kinds, std::uint64_t seed) {
    const Scene scene(seed);
    // A separate generator, so the scene's pictures depend on the seed alone and not on which
    // kinds are tested.
    Rng params(seed ^ 0xABCDEFull);
    std::vector<Stage> stages;
    for (int kind : kinds) {
        stages.push_back({kind, paramFor(kind, params, scene)});
    }

    GuardedCanvas fast(kW, kH);
    GuardedCanvas reference(kW, kH);
    std::copy(scene.initial.begin(), scene.initial.end(), fast.data());
    std::copy(scene.initial.begin(), scene.initial.end(), reference.data());
    // This canvas clips like the fast one but draws through the chain. If only the fast canvases
    // differ from the oracle, the run loops are the place to look; if this one differs too, look
    // at clipping or at code they share.
    reference.canvas.fastPaths = false;
    BottomUpCanvas bottomUp(kW, kH, scene.initial);
    // GuardedCanvas begins drawing in its constructor; this class does not, and its negative row
    // step is bound only here.
    bottomUp.beginDraw();
    MarginCanvas oracle(scene.initial);
    // Clears what an earlier scene may have left in the shared flag.
    MarginCanvas::escaped = false;
    // Without these four checks a fast canvas that quietly fell back to the chain would agree with
    // the others, and the test would prove nothing about the run loops.
    ASSERT_TRUE(runsTakeFastPath(fast.canvas));
    ASSERT_TRUE(runsTakeFastPath(bottomUp));
    ASSERT_FALSE(runsTakeFastPath(reference.canvas));
    ASSERT_FALSE(runsTakeFastPath(oracle));

    Canvas* canvases[] = {&fast.canvas, &reference.canvas, &bottomUp, &oracle};
    for (Canvas* c : canvases) {
        // The stages stay pushed for the whole scene; the canvases are discarded at its end.
        for (const Stage& s : stages) {
            c->pushOp(s.kind, s.param);
        }
    }
    for (int i = 0; i < 30; ++i) {
        // Gives each scene its own block of call seeds: scene 2 uses 2000 to 2029.
        const std::uint64_t call = seed * 1000 + static_cast<std::uint64_t>(i);
        for (Canvas* c : canvases) {
            drawRandom(*c, call, scene);
        }
    }
    // Checked before the pixels, because a difference would mean little once the oracle has
    // dropped some of its own.
    ASSERT_FALSE(MarginCanvas::escaped) << "the oracle's margin is too small";
    // The oracle has no guards to check, as its writer tests every position itself.
    EXPECT_TRUE(fast.guardsIntact());
    EXPECT_TRUE(reference.guardsIntact());
    EXPECT_TRUE(bottomUp.guardsIntact());
    // Reporting stops after five pixels, since one wrong primitive can spoil hundreds.
    int mismatches = 0;
    for (int py = 0; py < kH && mismatches < 5; ++py) {
        for (int px = 0; px < kW && mismatches < 5; ++px) {
            const std::uint32_t want = oracle.at(px, py);
            const bool same =
                fast.at(px, py) == want && reference.at(px, py) == want && *bottomUp.address(px, py) == want;
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << "seed " << seed << " pixel " << px << "," << py << std::hex << ": oracle " << want
                              << " fast " << fast.at(px, py) << " reference " << reference.at(px, py) << " bottom-up "
                              << *bottomUp.address(px, py);
            }
        }
    }
}

TEST(PixelPaths, FastPathsMatchTheChainForEveryStage) {
    // No stage, each listed kind alone, and a few chains of two.
    std::vector<std::vector<int>> chains = {{}};
    // Adding a kind to allKinds is enough to have it tested here on its own.
    for (PixelOpKind kind : pixel_ops::allKinds) {
        chains.push_back({kind});
    }
    chains.push_back({OpBlend, OpXor});
    chains.push_back({OpChecker, OpBlendSourceAlpha});
    chains.push_back({OpColorKey, OpMultiply});
    for (const std::vector<int>& chain : chains) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "first stage " << (chain.empty() ? 0 : chain[0]) << " of " << chain.size());
            // Offsets the seed by chain length and first kind, so different chains do not all draw
            // the same scenes. Kind 3 alone with loop seed 1 runs scene 1 + 100 + 21 = 122, and
            // that sum is the number a failure prints.
            runScene(chain, seed + 100 * chain.size() + 7 * (chain.empty() ? 0 : chain[0]));
        }
    }
}

// A kernel that takes a shortcut when four pixels of one side have some
// bits all at given values: groups that have them, and groups with one
// pixel off, for each side's pattern.
struct GroupShortcut {
    const char* name;
    int kind;
    bool inSource;       // the pattern is the source's, else the destination's
    std::uint32_t fixed; // the bits the pattern sets; the others are random
    // Six groups of four pixels. Bits outside `fixed` must be zero here, because random ones are
    // merged into them with an OR.
    std::uint32_t patterns[6][4];
};

// Each entry has groups that are uniform in alpha, groups where a single pixel is off by just one
// step (0x01 beside 0x00, 0xFE beside 0xFF), and mixed ones. The one-step cases catch a shortcut
// test that looks at only some of the alpha bits or some of the four pixels.
const GroupShortcut groupShortcuts[] = {
    {"destination alpha clear or solid",
     OpBlendDestAlpha,
     false,
     0xFF000000u,
     {{0x00000000u, 0x00000000u, 0x00000000u, 0x00000000u},
      {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u},
      {0x00000000u, 0x00000000u, 0x00000000u, 0x01000000u},
      {0xFF000000u, 0xFF000000u, 0xFE000000u, 0xFF000000u},
      {0x00000000u, 0xFF000000u, 0x00000000u, 0xFF000000u},
      {0x80000000u, 0x00000000u, 0xFF000000u, 0x7F000000u}}},
    {"source alpha solid",
     OpBlendSourceAlpha,
     true,
     0xFF000000u,
     {{0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u},
      {0xFF000000u, 0xFE000000u, 0xFF000000u, 0xFF000000u},
      {0x00000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u},
      {0x00000000u, 0x00000000u, 0x00000000u, 0x00000000u},
      {0xFF000000u, 0xFF000000u, 0xFF000000u, 0x01000000u},
      {0x80000000u, 0x00000000u, 0xFF000000u, 0x7F000000u}}},
};

TEST(PixelPaths, WholeGroupShortcutsMatchTheChain) {
    // Groups of four that take a kernel's shortcut must give what the mix
    // gives; groups with one pixel off must still be mixed.
    Rng r(91);
    for (const GroupShortcut& shortcut : groupShortcuts) {
        for (const auto& pattern : shortcut.patterns) {
            for (int shift = 0; shift < 4; ++shift) { // groups start at any pixel of a run
                // Rotates the pattern by `shift` and fills the free bits at random. With `shift`
                // 1, pixel 0 takes pattern[1] and pixel 3 takes pattern[0].
                const auto patterned = [&](int i) { return pattern[(i + shift) % 4] | (r.next() & ~shortcut.fixed); };
                std::vector<std::uint32_t> initial;
                for (int i = 0; i < kW * kH; ++i) {
                    // Here the index runs over the whole canvas. As 37 is one more than a multiple
                    // of four, the pattern also moves by one column from each row to the next.
                    initial.push_back(shortcut.inSource ? r.next() : patterned(i));
                }
                const Scene scene(7);
                std::vector<std::uint32_t> source = scene.source;
                if (shortcut.inSource) {
                    for (int i = 0; i < Scene::srcW * Scene::srcH; ++i) {
                        // The source is indexed by column, so the pattern starts again in each row
                        // and every row has the same alignment.
                        source[static_cast<std::size_t>(i)] = patterned(i % Scene::srcW);
                    }
                }
                // A fill has one colour, so it can only carry the pattern's first pixel:
                // 0xFF000000 gives 0xFF345678. When the pattern is the destination's, any colour
                // will do.
                const std::uint32_t fill =
                    shortcut.inSource ? pattern[0] | (0x12345678u & ~shortcut.fixed) : 0x12345678u;
                GuardedCanvas fast(kW, kH);
                GuardedCanvas reference(kW, kH);
                std::copy(initial.begin(), initial.end(), fast.data());
                std::copy(initial.begin(), initial.end(), reference.data());
                reference.canvas.fastPaths = false;
                for (GuardedCanvas* g : {&fast, &reference}) {
                    g->canvas.pushOp(shortcut.kind, 0);
                    // The fill covers rows 0 to 11 and the copy below starts at row 12, so neither
                    // draws over the other's result. The left ends move with `shift` to vary where
                    // groups of four begin.
                    g->canvas.fillRect(shift - 3, 0, kW, kH / 2, fill);
                    g->canvas.copyPixels(-shift, kH / 2 + 1, kW, kH - 1, source.data(), Scene::srcW, Scene::srcH, 0, 0);
                }
                EXPECT_EQ(fast.pixels(), reference.pixels())
                    << shortcut.name << ": " << std::hex << pattern[0] << " " << pattern[1] << " " << pattern[2] << " "
                    << pattern[3] << ", shift " << shift;
                // Equal pictures would also result if both canvases used the chain; this shows
                // that the vector loop really ran.
                EXPECT_GT(fast.canvas.runPixels[RunVector], 0u) << shortcut.name;
            }
        }
    }
}

TEST(PixelPaths, EveryPrimitiveClipsAtEveryEdge) {
    using Draw = void (*)(Canvas&, float x, float y, const Scene&);
    // Each entry draws a small shape around the given point, so a point on an edge leaves part of
    // it inside and part outside. The lambdas must not capture anything, or they would not convert
    // to this plain function pointer.
    const struct {
        const char* name;
        Draw draw;
    } primitives[] = {
        {"hLine",
         [](Canvas& c, float x, float y, const Scene&) { c.hLine(int(x) - 6, int(y), int(x) + 6, 0xFF8040C0u); }},
        {"vLine",
         [](Canvas& c, float x, float y, const Scene&) { c.vLine(int(x), int(y) - 6, int(y) + 6, 0xFF8040C0u); }},
        {"drawRect",
         [](Canvas& c, float x, float y, const Scene&) {
             c.drawRect(int(x) - 5, int(y) - 4, int(x) + 5, int(y) + 4, false, 0x80FF0000u);
         }},
        {"fillRect", [](Canvas& c, float x, float y,
                        const Scene&) { c.fillRect(int(x) - 5, int(y) - 4, int(x) + 5, int(y) + 4, 0x8000FF00u); }},
        {"drawLineF", [](Canvas& c, float x, float y,
                         const Scene&) { c.drawLineF(x - 6.3f, y - 2.7f, x + 5.1f, y + 3.9f, 0xFF0000FFu); }},
        {"drawRectF", [](Canvas& c, float x, float y,
                         const Scene&) { c.drawRectF(x - 4.6f, y - 3.3f, x + 4.2f, y + 3.8f, true, 0xC0C0C0C0u); }},
        {"drawRectF outline",
         [](Canvas& c, float x, float y, const Scene&) {
             c.drawRectF(x - 4.6f, y - 3.3f, x + 4.2f, y + 3.8f, false, 0xC0C0C0C0u);
         }},
        {"drawCircleF",
         [](Canvas& c, float x, float y, const Scene&) { c.drawCircleF(x + 0.4f, y - 0.3f, 5.6f, true, 0xFFFFFF00u); }},
        {"gradientRect",
         [](Canvas& c, float x, float y, const Scene&) {
             c.gradientRect(int(x) - 5, int(y) - 4, int(x) + 5, int(y) + 4, true, 0xFF000000u, 0x00FF0000u, 0x0000FF00u,
                            0x800000FFu);
         }},
        {"copyPixels",
         [](Canvas& c, float x, float y, const Scene& s) {
             // The negative width and the source offset of 1, 2 make clipping on the left or top
             // show up as wrong source pixels, not only as a wrong outline.
             c.copyPixels(int(x) - 6, int(y) - 5, int(x) + 6, int(y) + 5, s.source.data(), -Scene::srcW, Scene::srcH, 1,
                          2);
         }},
        {"drawImageRotated",
         [](Canvas& c, float x, float y, const Scene& s) {
             drawImageRotated(int(x) - 7, int(y) - 6, int(x) + 7, int(y) + 6, &c, &s.image, 0.3f, 1.2f, 0.5f, -0.25f);
         }},
        {"plotPoint", [](Canvas& c, float x, float y, const Scene&) { c.plotPoint(x - 0.5f, y - 0.25f, 0xFF123456u); }},
    };
    // The middle of the left, right, top and bottom edges. The integer primitives truncate towards
    // zero, so -0.5 becomes column 0 and 36.5 becomes 36, the last column.
    const float edges[4][2] = {{-0.5f, kH / 2.0f}, {kW - 0.5f, kH / 2.0f}, {kW / 2.0f, -0.5f}, {kW / 2.0f, kH - 0.5f}};
    // No stage, one that ignores position, and one whose result depends on the coordinates, which
    // would expose a clipped run that starts counting from the wrong pixel.
    const std::vector<Stage> chains[] = {{}, {{OpBlend, 100}}, {{OpChecker, 1}}};
    const Scene scene(5);
    for (const auto& primitive : primitives) {
        for (const auto& edge : edges) {
            for (const std::vector<Stage>& chain : chains) {
                // Both canvases are new for each combination, so a difference belongs to exactly
                // this primitive, edge and chain.
                GuardedCanvas clipped(kW, kH);
                std::copy(scene.initial.begin(), scene.initial.end(), clipped.data());
                MarginCanvas oracle(scene.initial);
                for (const Stage& stage : chain) {
                    clipped.canvas.pushOp(stage.kind, stage.param);
                    oracle.pushOp(stage.kind, stage.param);
                }
                primitive.draw(clipped.canvas, edge[0], edge[1], scene);
                primitive.draw(oracle, edge[0], edge[1], scene);
                EXPECT_TRUE(clipped.guardsIntact()) << primitive.name;
                int differing = 0;
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        // Adds one for each pixel that differs, so a failure reports how many
                        // there are.
                        differing += clipped.at(x, y) != oracle.at(x, y);
                    }
                }
                EXPECT_EQ(differing, 0) << primitive.name << " at edge " << edge[0] << "," << edge[1] << " with "
                                        << chain.size() << " stages";
            }
        }
    }
}

TEST(PixelPaths, TwoStagesInOnePassMatchTheChain) {
    // Each case draws the rectangle from its corner (a copy: the source's
    // size) both ways: in one pass, which off the fast path pushes the stages
    // itself, and as the chain draws it with the stages pushed by hand.
    using Draw = void (*)(Canvas&, int x, int y, int x1, int y1, const Scene&, Color, two_stage::StageParams);
    // The two kinds stand here as values, for choosing parameters, and again as template arguments
    // in the lambdas. They must agree, or a stage would get a parameter meant for another kind.
    const struct {
        const char* name;
        int first;
        int second;
        Draw onePass;
        Draw chain;
    } cases[] = {
        {"fill, destination alpha then blend", OpBlendDestAlpha, OpBlend,
         [](Canvas& c, int x, int y, int x1, int y1, const Scene&, Color colour, two_stage::StageParams p) {
             fillRectUnderTwoStages<OpBlendDestAlpha, OpBlend>(c, x, y, x1, y1, colour, p);
         },
         [](Canvas& c, int x, int y, int x1, int y1, const Scene&, Color colour, two_stage::StageParams p) {
             // The order of these objects is the order of the stages; swapping them would compare
             // against a different chain.
             ScopedOp first(c, OpBlendDestAlpha, p.first);
             ScopedOp second(c, OpBlend, p.second);
             c.fillRect(x, y, x1, y1, colour);
         }},
        {"fill, multiply then source alpha", OpMultiply, OpBlendSourceAlpha,
         [](Canvas& c, int x, int y, int x1, int y1, const Scene&, Color colour, two_stage::StageParams p) {
             fillRectUnderTwoStages<OpMultiply, OpBlendSourceAlpha>(c, x, y, x1, y1, colour, p);
         },
         [](Canvas& c, int x, int y, int x1, int y1, const Scene&, Color colour, two_stage::StageParams p) {
             ScopedOp first(c, OpMultiply, p.first);
             ScopedOp second(c, OpBlendSourceAlpha, p.second);
             c.fillRect(x, y, x1, y1, colour);
         }},
        {"copy, subtract then write alpha", OpSubtractBiased, OpWriteAlpha,
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color, two_stage::StageParams p) {
             // The copies ignore x1, y1 and the colour: the source's size sets the rectangle.
             copyUnderTwoStages<OpSubtractBiased, OpWriteAlpha>(c, x, y, scene.source.data(), Scene::srcW, Scene::srcH,
                                                                p);
         },
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color, two_stage::StageParams p) {
             ScopedOp first(c, OpSubtractBiased, p.first);
             ScopedOp second(c, OpWriteAlpha, p.second);
             // The far corner is inclusive, hence the minus one: x to x + 18 makes 19 columns.
             c.copyPixels(x, y, x + Scene::srcW - 1, y + Scene::srcH - 1, scene.source.data(), Scene::srcW, Scene::srcH,
                          0, 0);
         }},
        {"copy, add then destination alpha", OpAddBiased, OpBlendDestAlpha,
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color, two_stage::StageParams p) {
             copyUnderTwoStages<OpAddBiased, OpBlendDestAlpha>(c, x, y, scene.source.data(), Scene::srcW, Scene::srcH,
                                                               p);
         },
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color, two_stage::StageParams p) {
             ScopedOp first(c, OpAddBiased, p.first);
             ScopedOp second(c, OpBlendDestAlpha, p.second);
             c.copyPixels(x, y, x + Scene::srcW - 1, y + Scene::srcH - 1, scene.source.data(), Scene::srcW, Scene::srcH,
                          0, 0);
         }},
        {"copy under write alpha, then fill under destination alpha", OpWriteAlpha, OpBlendDestAlpha,
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color colour, two_stage::StageParams p) {
             copyThenFillUnderStages<OpWriteAlpha, OpBlendDestAlpha>(c, x, y, scene.source.data(), Scene::srcW,
                                                                     Scene::srcH, colour, p);
         },
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color colour, two_stage::StageParams p) {
             {
                 // The inner block ends this stage before the fill, so the copy is drawn
                 // completely under the first stage alone and the fill under the second alone.
                 ScopedOp first(c, OpWriteAlpha, p.first);
                 c.copyPixels(x, y, x + Scene::srcW - 1, y + Scene::srcH - 1, scene.source.data(), Scene::srcW,
                              Scene::srcH, 0, 0);
             }
             ScopedOp second(c, OpBlendDestAlpha, p.second);
             c.fillRect(x, y, x + Scene::srcW - 1, y + Scene::srcH - 1, colour);
         }},
        {"copy under xor, then fill under blend", OpXor, OpBlend,
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color colour, two_stage::StageParams p) {
             copyThenFillUnderStages<OpXor, OpBlend>(c, x, y, scene.source.data(), Scene::srcW, Scene::srcH, colour, p);
         },
         [](Canvas& c, int x, int y, int, int, const Scene& scene, Color colour, two_stage::StageParams p) {
             {
                 ScopedOp first(c, OpXor, p.first);
                 c.copyPixels(x, y, x + Scene::srcW - 1, y + Scene::srcH - 1, scene.source.data(), Scene::srcW,
                              Scene::srcH, 0, 0);
             }
             ScopedOp second(c, OpBlend, p.second);
             c.fillRect(x, y, x + Scene::srcW - 1, y + Scene::srcH - 1, colour);
         }},
    };
    for (const auto& testCase : cases) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            const Scene scene(seed);
            Rng r(seed * 31 + 5);
            const int x = r.range(-reach, kW + reach);
            const int y = r.range(-reach, kH + reach);
            // The far corner may lie up to two pixels before the near one, so empty rectangles are
            // tried too.
            const int x1 = x + r.range(-2, 25);
            const int y1 = y + r.range(-2, 25);
            const Color colour = scene.palette[r.below(8)];
            // Values in braces are evaluated from left to right, so the first stage's parameter
            // always comes first from the generator.
            const two_stage::StageParams params{paramFor(testCase.first, r, scene),
                                                paramFor(testCase.second, r, scene)};
            GuardedCanvas fast(kW, kH);
            GuardedCanvas reference(kW, kH);
            std::copy(scene.initial.begin(), scene.initial.end(), fast.data());
            std::copy(scene.initial.begin(), scene.initial.end(), reference.data());
            reference.canvas.fastPaths = false;
            MarginCanvas oracle(scene.initial);
            testCase.onePass(fast.canvas, x, y, x1, y1, scene, colour, params);
            // The same one-pass call, but with fast paths off, so this covers the route that
            // pushes the stages itself. Only the oracle is drawn by the hand-written chain.
            testCase.onePass(reference.canvas, x, y, x1, y1, scene, colour, params);
            testCase.chain(oracle, x, y, x1, y1, scene, colour, params);
            EXPECT_TRUE(fast.guardsIntact()) << testCase.name << ", seed " << seed;
            std::vector<std::uint32_t> want;
            for (int py = 0; py < kH; ++py) {
                for (int px = 0; px < kW; ++px) {
                    want.push_back(oracle.at(px, py));
                }
            }
            EXPECT_EQ(fast.pixels(), want) << testCase.name << ", seed " << seed;
            EXPECT_EQ(reference.pixels(), want) << testCase.name << ", seed " << seed;
            // Each canvas must have left the other's path unused. Asking for zero pixels there,
            // not for some on its own path, also holds when the rectangle misses the canvas
            // entirely.
            EXPECT_EQ(fast.canvas.runPixels[RunChain], 0u) << testCase.name << ", seed " << seed;
            EXPECT_EQ(reference.canvas.runPixels[RunVector], 0u) << testCase.name << ", seed " << seed;
        }
    }
}

TEST(PixelPaths, TwoStagesInOnePassLeaveOtherChainsAndOverlapsToTheChain) {
    // A caller's stage stays first on the chain; a source inside the canvas
    // is read as the chain reads it, after the rows above were drawn.
    const struct {
        const char* name;
        bool callerStage;
        bool sourceInCanvas;
    } cases[] = {{"a caller's stage", true, false}, {"a source in the canvas", false, true}};
    const Scene scene(3);
    for (const auto& testCase : cases) {
        GuardedCanvas fast(kW, kH);
        GuardedCanvas reference(kW, kH);
        reference.canvas.fastPaths = false;
        for (GuardedCanvas* g : {&fast, &reference}) {
            // Refilled before any drawing; in the second case these pixels are also the source, so
            // each canvas reads only from its own copy.
            std::copy(scene.initial.begin(), scene.initial.end(), g->data());
            if (testCase.callerStage) {
                g->canvas.pushOp(OpXor, 0x00FF00FFu);
            }
            // Starts at pixel (1, 1) of the canvas. Read as 13 packed rows of 19 pixels, the
            // source spans elements 38 to 284, ending in canvas row 7, while the first copy writes
            // from row 3 on. Later source rows therefore depend on what has already been drawn.
            const std::uint32_t* src = testCase.sourceInCanvas ? g->data() + kW + 1 : scene.source.data();
            copyUnderTwoStages<OpSubtractBiased, OpBlend>(g->canvas, 2, 3, src, Scene::srcW, Scene::srcH, {128, 77});
            copyThenFillUnderStages<OpWriteAlpha, OpBlendDestAlpha>(g->canvas, 9, 1, src, Scene::srcW, Scene::srcH,
                                                                    0x80402010u, {0, 0});
        }
        EXPECT_EQ(fast.pixels(), reference.pixels()) << testCase.name;
        // Proves that the fast canvas really handed these cases to the chain; matching pictures
        // alone would not show it.
        EXPECT_GT(fast.canvas.runPixels[RunChain], 0u) << testCase.name;
    }
}

TEST(PixelPaths, FarCoordinatesTouchNothingOutside) {
    // Only the clipped canvases can take these; the oracle's margin cannot.
    const int big = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    const int small = -2147483647 - 1;
    for (int kind : {OpNone, OpBlend, OpChecker}) {
        GuardedCanvas g(kW, kH, 0);
        g.canvas.pushOp(kind, 0x01000001u);
        g.canvas.hLine(small, 3, big, 1u);
        g.canvas.vLine(3, small, big, 2u);
        // From the smallest to the largest int is 4294967295 apart, so a width computed before
        // clipping would overflow.
        g.canvas.fillRect(small, small, big, big, 3u);
        g.canvas.drawRect(small, small, big, big, false, 4u);
        g.canvas.drawRect(big, big, big, big, false, 4u);
        g.canvas.gradientRect(small, small, small + 3, small + 3, true, 1u, 2u, 3u, 4u);
        const std::uint32_t src[4] = {5u, 6u, 7u, 8u};
        g.canvas.copyPixels(small, small, big, big, src, 2, 2, 0, 0);
        g.canvas.copyPixels(big - 1, big - 1, big, big, src, -2, -2, 0, 0);
        // Here the destination is on the canvas and the source offset is extreme, so adding a
        // pixel position to the offset can overflow instead.
        g.canvas.copyPixels(0, 0, 9, 9, src, 2, 2, small, small);
        g.canvas.copyPixels(0, 0, 9, 9, src, 2, 2, big, big);
        // 3e9 lies just outside the range of int and 1e30 far outside that of 64-bit integers.
        // Converting either to an int is undefined in C++, so values must be limited while they
        // are still floats.
        for (float f : {1e30f, -1e30f, 3e9f, -3e9f}) {
            g.canvas.plotPoint(f, f, 9u);
            g.canvas.drawRectF(f, f, f, f, true, 9u);
            // With a positive f the left edge is right of the right edge; with a negative f the
            // rectangle spans the whole canvas.
            g.canvas.drawRectF(-f, 2.5f, f, 7.5f, true, 9u);
            g.canvas.drawLineF(f, 0.5f, f, 3.0f, 9u);
            g.canvas.drawCircleF(f, f, 2.0f, true, 9u);
        }
        // These edges do fit an int, so here the far ends have to be cut by clipping and not by a
        // limit on the conversion.
        g.canvas.drawRectF(-1e9f, -3.5f, 1e9f, 50.5f, true, 9u);
        // The image is null and the rectangle lies wholly off the canvas, so the call has to
        // return without reading the image.
        drawImageRotated(small, small, small + 4, small + 4, &g.canvas, nullptr, 0, 1, 0, 0);
        // Only the guards are checked. What lands inside the canvas is left open, as there is no
        // oracle for these coordinates.
        EXPECT_TRUE(g.guardsIntact()) << kind;
    }
}

} // namespace
