// The list of stage kinds decides, per kind, which loop a run takes; these
// tests hold the dispatch to it. A kind whose run silently fell back to the
// per-pixel chain would still draw the right pixels, so only the counts of
// the loops that ran can show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "canvas_fixture.h"
#include "draw/pixel_op_kinds.h"
#include "draw/rotated_image.h"
#include "pixels/image.h"

namespace {

constexpr int canvasW = 16;
constexpr int canvasH = 12;

std::uint64_t totalRunPixels(const Canvas& c) {
    return std::accumulate(std::begin(c.runPixels), std::end(c.runPixels), std::uint64_t{0});
}

struct Primitive {
    const char* name;
    bool fromArray;          // runs read from an array, else of one colour
    std::uint64_t inCanvas;  // pixels of its runs that lie on the canvas
    void (*draw)(Canvas& c); // partly off the canvas, so the clip is part of it
};

const std::uint32_t source[8 * 6] = {
    0x80FF0000u, 0x00000000u, 0xFF00FF00u, 0x12345678u, 0x0F0F0F0Fu, 0xFFFFFFFFu, 0x7F7F7F7Fu, 0x01020304u,
    0xDEADBEEFu, 0x55555555u, 0xAAAAAAAAu, 0x00FF00FFu, 0xFF0000FFu, 0x10203040u, 0x80808080u, 0x00000001u,
    0x4000FF00u, 0xC0C0C0C0u, 0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u, 0x66666666u, 0x77777777u,
    0x88888888u, 0x99999999u, 0xBBBBBBBBu, 0xCCCCCCCCu, 0xDDDDDDDDu, 0xEEEEEEEEu, 0x01010101u, 0x02020202u,
    0x03030303u, 0x04040404u, 0x05050505u, 0x06060606u, 0x07070707u, 0x08080808u, 0x09090909u, 0x0A0A0A0Au,
    0x0B0B0B0Bu, 0x0C0C0C0Cu, 0x0D0D0D0Du, 0x0E0E0E0Eu, 0x1F1F1F1Fu, 0x2F2F2F2Fu, 0x3F3F3F3Fu, 0x4F4F4F4Fu};

const Primitive primitives[] = {
    {"fillRect", false, 16 * 8, [](Canvas& c) { c.fillRect(-3, 2, 20, 9, 0x80402010u); }},
    {"hLine", false, 11, [](Canvas& c) { c.hLine(5, 3, 30, 0x11223344u); }},
    {"vLine", false, 5, [](Canvas& c) { c.vLine(2, -4, 4, 0xFF00FF00u); }},
    {"copyPixels", true, 6 * 5, [](Canvas& c) { c.copyPixels(-2, 7, 5, 14, source, 8, 6, 0, 0); }},
    {"mirrored copyPixels", true, 8 * 6, [](Canvas& c) { c.copyPixels(3, 1, 10, 6, source, -8, -6, 0, 0); }},
    {"gradientRect", true, 4 * 12, [](Canvas& c) { c.gradientRect(12, -1, 19, 13, true, 1u, 2u, 3u, 4u); }},
};

std::uint32_t paramFor(PixelOpKind kind) {
    switch (kind) {
    case OpChecker:
        return 0x00010202u; // cells of two, offset
    case OpColorKey:
        return 0x80402010u; // the fill colour: the whole run is dropped
    default:
        return 0x80u;
    }
}

TEST(RunLoops, EveryKindTakesTheLoopItsEntryNames) {
    for (PixelOpKind kind : pixel_ops::allKinds) {
        for (const Primitive& p : primitives) {
            GuardedCanvas g(canvasW, canvasH, 0x5060708u);
            g.canvas.pushOp(kind, paramFor(kind));
            p.draw(g.canvas);
            const RunLoop expected = p.fromArray ? pixel_ops::sourceRunLoop(kind) : pixel_ops::colorRunLoop(kind);
            EXPECT_EQ(g.canvas.runPixels[expected], p.inCanvas) << p.name << " kind " << kind;
            EXPECT_EQ(totalRunPixels(g.canvas), p.inCanvas) << p.name << " kind " << kind;
        }
    }
}

TEST(RunLoops, RotatedImagesTakeTheLoopForArrays) {
    // An opaque layer turned partly off the canvas: every pixel the
    // formulation draws on the canvas is counted under the kind's loop.
    Image layer(12, 10);
    for (int i = 0; i < 12 * 10; ++i) {
        layer.pixels[i] = 0xFF000000u | (0x00010203u * static_cast<std::uint32_t>(i));
    }
    RecordingCanvas recorder;
    drawImageRotated(-4, 3, 14, 17, &recorder, &layer, 0.3f, 1.1f, 0.25f, 0.0f);
    std::uint64_t onCanvas = 0;
    for (const RecordedPixel& p : recorder.pixels) {
        onCanvas += p.x >= 0 && p.x < canvasW && p.y >= 0 && p.y < canvasH;
    }
    ASSERT_GT(onCanvas, 50u);
    for (int kind : std::vector<int>{OpNone, OpBlend, OpChecker, OpGammaMap, OpBlendSourceAlpha, OpColorKey}) {
        GuardedCanvas g(canvasW, canvasH);
        g.canvas.pushOp(kind, kind == OpChecker ? 1u : 0x80u);
        drawImageRotated(-4, 3, 14, 17, &g.canvas, &layer, 0.3f, 1.1f, 0.25f, 0.0f);
        const RunLoop expected = kind == OpNone ? RunDirect : pixel_ops::sourceRunLoop(static_cast<PixelOpKind>(kind));
        EXPECT_EQ(g.canvas.runPixels[expected], onCanvas) << kind;
        EXPECT_EQ(totalRunPixels(g.canvas), onCanvas) << kind;
    }
}

TEST(RunLoops, NoStageIsDirectAndEverythingElseGoesThroughTheChain) {
    const struct {
        const char* name;
        std::vector<int> kinds;
        bool fastPaths;
        RunLoop expected;
    } cases[] = {
        {"no stage", {}, true, RunDirect},
        {"two stages", {OpBlend, OpXor}, true, RunChain},
        {"run loops off", {OpBlend}, false, RunChain},
        {"run loops off, no stage", {}, false, RunChain},
    };
    for (const auto& c : cases) {
        for (const Primitive& p : primitives) {
            GuardedCanvas g(canvasW, canvasH);
            g.canvas.fastPaths = c.fastPaths;
            for (int kind : c.kinds) {
                g.canvas.pushOp(kind, 0x80u);
            }
            p.draw(g.canvas);
            // Runs are clipped only on the fast path; the chain's writer
            // drops what lies off the canvas.
            if (c.fastPaths) {
                EXPECT_EQ(g.canvas.runPixels[c.expected], p.inCanvas) << c.name << ", " << p.name;
            } else {
                EXPECT_GE(g.canvas.runPixels[c.expected], p.inCanvas) << c.name << ", " << p.name;
            }
            EXPECT_EQ(totalRunPixels(g.canvas), g.canvas.runPixels[c.expected]) << c.name << ", " << p.name;
        }
    }
}

TEST(RunLoops, TheChainKnowsEveryListedKindAndNoOther) {
    std::vector<int> listed(pixel_ops::allKinds, std::end(pixel_ops::allKinds));
    for (int value = -2; value <= 20; ++value) {
        MemoryCanvas canvas(1, 1, nullptr);
        canvas.beginDraw();
        canvas.pushOp(value, 0);
        const bool isListed = std::find(listed.begin(), listed.end(), value) != listed.end();
        ASSERT_EQ(canvas.sink.head != nullptr, isListed) << value;
        EXPECT_EQ(pixel_ops::addsStage(value), isListed) << value;
        if (isListed) {
            EXPECT_EQ(canvas.sink.head->kind, value);
            EXPECT_NE(canvas.sink.head->apply, nullptr);
        }
    }
}

// A kind marked as leaving its destination under a clear source lets the
// turned-image sampler skip clear blocks altogether, so the chain itself
// must show it: any source with a top byte of 0, over any destination.
TEST(RunLoops, AClearSourceLeavesTheDestinationUnderTheKindsMarkedSo) {
    int marked = 0;
    for (PixelOpKind kind : pixel_ops::allKinds) {
        if (!pixel_ops::clearSourceKeepsDestination(kind)) {
            continue;
        }
        ++marked;
        Rng r(static_cast<std::uint64_t>(kind));
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t before = r.next() ^ (r.next() << 16);
            const std::uint32_t clear = (r.next() ^ (r.next() << 16)) & 0x00FFFFFFu;
            std::uint32_t pixel = before;
            MemoryCanvas canvas(1, 1, &pixel);
            canvas.fastPaths = false;
            canvas.beginDraw();
            canvas.pushOp(kind, r.next());
            canvas.putPixel(0, 0, i == 0 ? 0u : clear);
            ASSERT_EQ(pixel, before) << "kind " << kind << std::hex << " source " << clear;
        }
    }
    EXPECT_GE(marked, 1);
}

} // namespace
