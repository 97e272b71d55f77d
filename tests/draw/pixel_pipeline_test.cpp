/*
 * Pins down the exact pixel values a canvas writes, from the byte arithmetic on colours up to
 * whole drawing calls. Colour mixing and the gamma table are checked on their own first, because
 * later tests compute their expected pixels with mixColor and gammaTable. A drawing call sends its
 * source colour through the chain at sink.head in push order, and a stage can change the colour,
 * combine it with the destination or drop the pixel before the write. Stages have to be pushed
 * after beginDraw, since binding empties the chain. The closing tests cover antialiased points,
 * clipping and who holds the buffer when a canvas is resized.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas_fixture.h"
#include "draw/canvas.h"

namespace {

// One row for mixColor(a, b, w): a weight of 255 gives exactly a and 0 gives exactly b. The weight
// is a signed int so that rows can step outside 0..255 on both sides.
struct MixCase {
    std::uint32_t a;
    std::uint32_t b;
    int w;
    std::uint32_t expected;
};

TEST(MixColor, TruncatesTowardZeroPerByte) {
    // The second row fixes the rounding of negative differences. With (a - b) * (w + 1) / 256 the
    // step is -255 * 128 / 256 = -127.5, cut to -127, which gives 255 - 127 = 0x80. Rounding down
    // instead would give 0x7F, and at weight 0 it would pull each byte below b.
    const MixCase cases[] = {
        {0x000000FFu, 0x00000000u, 127, 0x0000007Fu},
        {0x00000000u, 0x000000FFu, 127, 0x00000080u},
        {0x11223344u, 0x55667788u, 255, 0x11223344u},
        {0x11223344u, 0x55667788u, 0, 0x55667788u},
        // A negative difference in one byte must not borrow from the next.
        {0x00FF00FFu, 0xFF00FF00u, 127, 0x807F807Fu},
        {0xFFFFFFFFu, 0x00000000u, 254, 0xFEFEFEFEu},
        // Weights beyond a byte are held to it.
        {0x000000FFu, 0x00000000u, 1000, 0x000000FFu},
        {0x000000FFu, 0x00000010u, -5, 0x00000010u},
    };
    for (const MixCase& c : cases) {
        EXPECT_EQ(mixColor(c.a, c.b, c.w), c.expected) << std::hex << c.a << " " << c.b << " " << c.w;
    }
}

// The level is capped at 255, so 300 leaves the colour unchanged, and a level of 0 gives a full
// zero, top byte included.
TEST(ScaleColor, ScalesEveryByteIncludingTheTop) {
    EXPECT_EQ(scaleColor(0xFFFFFFFFu, 255), 0xFFFFFFFFu);
    EXPECT_EQ(scaleColor(0xFFFFFFFFu, 191), 0xBFBFBFBFu);
    // The bytes agree with byte * (level + 1) >> 8: 0x80 * 128 >> 8 = 0x40, while 0x01 * 128 >> 8
    // falls to 0. Dividing 128 * 127 by 255 would give 0x3F for the top byte.
    EXPECT_EQ(scaleColor(0x80402001u, 127), 0x40201000u);
    EXPECT_EQ(scaleColor(0xFFFFFFFFu, 0), 0u);
    EXPECT_EQ(scaleColor(0xFFFFFFFFu, 300), 0xFFFFFFFFu);
}

TEST(GammaTable, DefaultIsTheSquareRootCurve) {
    MemoryCanvas canvas(1, 1, nullptr);
    // Entries are 255 * sqrt(i / 255) with the fraction cut off, not rounded: index 1 gives 15.97
    // and is stored as 15, and index 128 gives 180.67 and is stored as 180.
    const int index[] = {0, 1, 2, 4, 16, 32, 64, 128, 192, 254, 255};
    const int value[] = {0, 15, 22, 31, 63, 90, 127, 180, 221, 254, 255};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(canvas.gammaTable[index[i]], value[i]) << index[i];
    }
    // An exponent of 1 must give the identity table, so an entry that rounds down from just under
    // a whole number would show here as i - 1.
    canvas.setGamma(1.0f);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(canvas.gammaTable[i], i);
    }
}

// Compares all 256 entries, where the test above samples eleven. Because fractions are cut off, a
// tiny difference in pow near a whole number can move an entry by one, so both tables are taken on
// the platform running the test.
TEST(GammaTable, DefaultIsWhatThisPlatformsPowGivesForOneHalf) {
    MemoryCanvas fresh(1, 1, nullptr);
    MemoryCanvas worked(1, 1, nullptr);
    worked.setGamma(0.5f);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(fresh.gammaTable[i], worked.gammaTable[i]) << i;
    }
}

// One stage applied to one pixel. The kind is a plain int so that the table can also hold 11 and
// 16, numbers that add no stage and let the source through unchanged.
struct StageCase {
    const char* name;
    int kind;
    std::uint32_t param;
    std::uint32_t source;
    std::uint32_t dest;
    std::uint32_t expected;
};

// Each stage kind on one pixel: the source put over the destination.
TEST(PixelOp, ArithmeticOfEveryKind) {
    // The biased sums clamp each byte separately. For "add biased saturates" the bytes are FF + FF
    // - 80, held to FF; FF + 80 - 80 = FF; and 10 + 20 - 80, held to 0. Subtraction is destination
    // minus source plus bias, so 20 - 10 + 80 = 90 in the top byte. The huge biases check that the
    // sums do not wrap round to the wrong end. Both alpha blends keep the destination's top byte,
    // 0x40, instead of mixing it. The low byte of "multiply" is 1, as 128 * (1 + 1) >> 8 is.
    const StageCase cases[] = {
        {"blend opaque", OpBlend, 255, 0x11223344u, 0x55667788u, 0x11223344u},
        {"blend clear", OpBlend, 0, 0x11223344u, 0x55667788u, 0x55667788u},
        {"blend half", OpBlend, 128, 0x11223344u, 0x55667788u, 0x33445566u},
        {"blend rounds toward source", OpBlend, 128, 0x00000001u, 0x00000000u, 0x00000001u},
        {"blend uses the low byte", OpBlend, 0x1FF, 0x11223344u, 0x55667788u, 0x11223344u},
        {"and", OpAnd, 0, 0xF0F0F0F0u, 0x3C3C3C3Cu, 0x30303030u},
        {"or", OpOr, 0, 0xF0F0F0F0u, 0x3C3C3C3Cu, 0xFCFCFCFCu},
        {"xor", OpXor, 0, 0xF0F0F0F0u, 0x3C3C3C3Cu, 0xCCCCCCCCu},
        {"add biased neutral", OpAddBiased, 128, 0x00808080u, 0x00808080u, 0x00808080u},
        {"add biased saturates", OpAddBiased, 128, 0xFFFF0010u, 0xFF800020u, 0xFFFF0000u},
        {"add biased no bias", OpAddBiased, 0, 0x00C0C0C0u, 0x00808080u, 0x00FFFFFFu},
        {"add biased huge bias", OpAddBiased, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u},
        {"subtract biased", OpSubtractBiased, 128, 0x10FF0080u, 0x20008080u, 0x9000FF80u},
        {"subtract biased huge bias", OpSubtractBiased, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu},
        {"add biased double", OpAddBiasedDouble, 128, 0x80FF4000u, 0x10801010u, 0x10FF0000u},
        {"add biased double huge bias", OpAddBiasedDouble, 0x7FFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u},
        {"multiply by black", OpMultiply, 0, 0x00FFFFFFu, 0x00000000u, 0x00000000u},
        {"multiply by white", OpMultiply, 0, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu},
        {"multiply", OpMultiply, 0, 0x80808080u, 0x40FF0001u, 0x20800001u},
        {"gamma map", OpGammaMap, 0, 0x00FF4010u, 0x12345678u, 0x00FF7F3Fu},
        {"write alpha", OpWriteAlpha, 0, 0xAB123456u, 0xCD789ABCu, 0xAB789ABCu},
        {"blend source alpha", OpBlendSourceAlpha, 0, 0x80FF0000u, 0x400000FFu, 0x4080007Fu},
        {"blend dest alpha", OpBlendDestAlpha, 0, 0x00FF0000u, 0x400000FFu, 0x404000BFu},
        {"color key drops", OpColorKey, 0, 0x00000000u, 0x12345678u, 0x12345678u},
        {"color key compares all bits", OpColorKey, 0, 0xFF000000u, 0x12345678u, 0xFF000000u},
        {"kind 11 adds nothing", 11, 0, 0xAAAAAAAAu, 0x12345678u, 0xAAAAAAAAu},
        {"kind 16 adds nothing", 16, 0, 0xAAAAAAAAu, 0x12345678u, 0xAAAAAAAAu},
    };
    for (const StageCase& c : cases) {
        std::uint32_t pixel = c.dest;
        // The canvas draws straight into the local variable, so the result can be read without
        // getPixel. A new canvas for each row keeps one row's stage out of the next.
        MemoryCanvas canvas(1, 1, &pixel);
        ASSERT_EQ(canvas.beginDraw(), 0);
        canvas.pushOp(c.kind, c.param);
        canvas.putPixel(0, 0, c.source);
        EXPECT_EQ(pixel, c.expected) << c.name << ": " << std::hex << pixel;
    }
}

TEST(PixelOp, CheckerWithCellOnePassesOddPixels) {
    GuardedCanvas g(6, 5, 0);
    g.canvas.pushOp(OpChecker, 1);
    // The right and bottom corners are inclusive, so 5 and 4 reach the last column and row of the
    // 6 by 5 canvas.
    g.canvas.fillRect(0, 0, 5, 4, 0xFFu);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(g.at(x, y), (x + y) % 2 == 1 ? 0xFFu : 0u) << x << "," << y;
        }
    }
}

TEST(PixelOp, CheckerCellsAndOffsets) {
    // Cell 2, x offset 1, y offset 0: px = ((x + 1) / 2) & 1, py = (y / 2) & 1.
    GuardedCanvas g(8, 4, 0);
    // The cell size sits in the low bits and the x offset starts at bit 16. In row 0 column 0
    // gives (1 / 2) & 1 = 0 and is dropped, columns 1 and 2 give 1 and pass, and column 3 gives (4
    // / 2) & 1 = 0 and is dropped again.
    g.canvas.pushOp(OpChecker, (1u << 16) | 2u);
    g.canvas.fillRect(0, 0, 7, 3, 1u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool passes = (((x + 1) / 2) & 1) != ((y / 2) & 1);
            EXPECT_EQ(g.at(x, y), passes ? 1u : 0u) << x << "," << y;
        }
    }
    // Without a cell size there is no pattern and nothing is dropped.
    g.canvas.setOp(OpChecker, 0);
    // A new colour is used because the 1s left by the first fill would otherwise hide a dropped
    // pixel.
    g.canvas.fillRect(0, 0, 7, 3, 2u);
    for (std::uint32_t p : g.pixels()) {
        EXPECT_EQ(p, 2u);
    }
}

TEST(PixelOp, StagesApplyInPushOrderEachOnThePreviousResult) {
    // Gamma maps 0x40 to 0x7F; a colour key for 0x7F after it drops the pixel,
    // one before it does not see 0x7F and lets the mapped pixel through.
    std::uint32_t pixel = 0x11u;
    MemoryCanvas canvas(1, 1, &pixel);
    canvas.beginDraw();
    canvas.pushOp(OpGammaMap, 0);
    canvas.pushOp(OpColorKey, 0x7Fu);
    canvas.putPixel(0, 0, 0x40u);
    EXPECT_EQ(pixel, 0x11u);
    canvas.setOp(OpColorKey, 0x7Fu);
    canvas.pushOp(OpGammaMap, 0);
    canvas.putPixel(0, 0, 0x40u);
    EXPECT_EQ(pixel, 0x7Fu);
}

TEST(PixelOp, APoppedStageLeavesNothingBehindForTheNextPush) {
    // The canvas keeps popped stages for reuse; the next push must act only
    // as its own kind and parameter.
    std::uint32_t pixel = 0x11u;
    MemoryCanvas canvas(1, 1, &pixel);
    canvas.beginDraw();
    canvas.pushOp(OpGammaMap, 0);
    canvas.pushOp(OpColorKey, 0x22u);
    canvas.popOp();
    canvas.popOp();
    // If the old key 0x22 or the gamma mapping survived in a reused stage, 0x40 would no longer
    // match the key and would be written over 0x11.
    canvas.pushOp(OpColorKey, 0x40u);
    canvas.putPixel(0, 0, 0x40u);
    EXPECT_EQ(pixel, 0x11u);
    canvas.putPixel(0, 0, 0x22u);
    EXPECT_EQ(pixel, 0x22u);
    canvas.popOp();
    canvas.putPixel(0, 0, 0x40u);
    EXPECT_EQ(pixel, 0x40u);
}

TEST(PixelOp, EveryPixelOfARunStartsFromTheRunColour) {
    // Under xor each pixel depends on its own destination only; a stage that
    // failed to restore the colour would xor the previous result in.
    std::uint32_t px[4] = {0x01u, 0x02u, 0x04u, 0x08u};
    MemoryCanvas canvas(4, 1, px);
    canvas.beginDraw();
    canvas.pushOp(OpXor, 0);
    canvas.pushOp(OpOr, 0); // a second stage keeps the per-pixel chain path
    // The colour 0x10 shares no bit with the four destinations, so the or stage leaves the xor
    // result as it is. Without the restore, the second pixel would start from 0x11 and become 0x11
    // ^ 0x02 = 0x13 instead of 0x12.
    canvas.hLine(0, 0, 3, 0x10u);
    EXPECT_EQ(px[0], 0x11u);
    EXPECT_EQ(px[1], 0x12u);
    EXPECT_EQ(px[2], 0x14u);
    EXPECT_EQ(px[3], 0x18u);
}

TEST(PixelChain, PushPopAndSet) {
    std::uint32_t pixel = 0x00123456u;
    MemoryCanvas canvas(1, 1, &pixel);
    canvas.beginDraw();
    canvas.pushOp(OpWriteAlpha, 0);
    // A blend of 0 returns the destination untouched, so if the pop below failed to remove it, the
    // alpha write would be lost and the pixel would stay 0x00123456.
    canvas.pushOp(OpBlend, 0);
    canvas.popOp();
    ASSERT_NE(canvas.sink.head, nullptr);
    EXPECT_EQ(canvas.sink.head->kind, OpWriteAlpha);
    EXPECT_EQ(canvas.sink.head->next, nullptr);
    canvas.putPixel(0, 0, 0xFF000000u);
    EXPECT_EQ(pixel, 0xFF123456u);
    canvas.popOp();
    EXPECT_EQ(canvas.sink.head, nullptr);
    canvas.popOp(); // on an empty chain nothing happens
    canvas.pushOp(OpNone, 0);
    EXPECT_EQ(canvas.sink.head, nullptr);
    canvas.pushOp(OpXor, 0);
    canvas.pushOp(OpAnd, 0);
    // setOp replaces the whole chain, not only its last stage: both xor and and are gone, and the
    // new node is head with nothing after it. With OpNone it simply empties the chain.
    canvas.setOp(OpOr, 7);
    ASSERT_NE(canvas.sink.head, nullptr);
    EXPECT_EQ(canvas.sink.head->kind, OpOr);
    EXPECT_EQ(canvas.sink.head->param, 7u);
    EXPECT_EQ(canvas.sink.head->next, nullptr);
    canvas.setOp(OpNone, 0);
    EXPECT_EQ(canvas.sink.head, nullptr);
}

// The kinds of the chain's nodes, head first.
std::vector<int> chainKinds(const Canvas& canvas) {
    std::vector<int> kinds;
    for (const PixelOp* op = canvas.sink.head; op != nullptr; op = op->next) {
        kinds.push_back(op->kind);
    }
    return kinds;
}

TEST(ScopedOp, PopsWhatItPushedWhenItsScopeEnds) {
    std::uint32_t pixel = 0;
    MemoryCanvas canvas(1, 1, &pixel);
    canvas.beginDraw();
    {
        // The scopes must nest, because a pop removes the last stage in the chain. The inner stage
        // is therefore gone before the outer one is popped.
        ScopedOp outer(canvas, OpWriteAlpha, 0);
        {
            ScopedOp inner(canvas, OpBlend, 7);
            EXPECT_EQ(chainKinds(canvas), (std::vector<int>{OpWriteAlpha, OpBlend}));
            EXPECT_EQ(canvas.sink.head->next->param, 7u);
        }
        EXPECT_EQ(chainKinds(canvas), std::vector<int>{OpWriteAlpha});
        // A kind that adds no stage must not take the outer stage with it.
        for (int none : {0, 11, 16}) {
            {
                // The guard has to remember whether its push added a node. Popping regardless
                // would remove OpWriteAlpha here, and the outer guard would then find an empty
                // chain.
                ScopedOp nothing(canvas, none, 0);
                EXPECT_EQ(chainKinds(canvas), std::vector<int>{OpWriteAlpha}) << none;
            }
            EXPECT_EQ(chainKinds(canvas), std::vector<int>{OpWriteAlpha}) << none;
        }
    }
    EXPECT_EQ(canvas.sink.head, nullptr);
}

TEST(PixelChain, AStageTheRunLoopsDoNotKnowRunsThroughItsApply) {
    struct Invert {
        // Follows the contract for a stage: change sink.colour, hand the pixel on with
        // passPixelOn, then put the incoming colour back. Without the last step, the next pixel of
        // a run would start from the inverted colour and be inverted back.
        static void apply(PixelSink& sink) {
            const std::uint32_t incoming = sink.colour;
            sink.colour = ~incoming;
            passPixelOn(sink);
            sink.colour = incoming;
        }
    };
    GuardedCanvas g(5, 3, 0);
    PixelOp* node = new PixelOp{0, Invert::apply, nullptr, OpNone};
    g.canvas.sink.head = node; // the canvas owns and frees it
    g.canvas.fillRect(1, 1, 3, 1, 0x0F0F0F0Fu);
    g.canvas.hLine(0, 2, 4, 0xFFFFFFFFu);
    const std::uint32_t src[2] = {1u, 2u};
    // Rectangles, lines and copies are each tried, since a shortcut for known kinds in any of them
    // could skip a foreign apply function. Here the second source pixel, 2, lands in column 1.
    g.canvas.copyPixels(0, 0, 1, 0, src, 2, 1, 0, 0);
    EXPECT_EQ(g.at(2, 1), 0xF0F0F0F0u);
    EXPECT_EQ(g.at(4, 2), 0u);
    EXPECT_EQ(g.at(1, 0), ~2u);
}

TEST(GammaTable, PowersOutsideTheCurveSaturate) {
    MemoryCanvas canvas(1, 1, nullptr);
    // Index 128 overflows too: 255 * (128 / 255)^-1 is about 508 and is held to 255.
    canvas.setGamma(-1.0f); // 0 to a negative power is infinite
    EXPECT_EQ(canvas.gammaTable[0], 255);
    EXPECT_EQ(canvas.gammaTable[128], 255);
    // Converting a NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion. The table holds 0 for it.
    canvas.setGamma(std::nanf(""));
    EXPECT_EQ(canvas.gammaTable[128], 0);
    canvas.setGamma(2.0f);
    EXPECT_EQ(canvas.gammaTable[128], 64); // 255 * (128 / 255)^2 = 64.25
}

TEST(PixelChain, BindingDiscardsStages) {
    std::uint32_t pixel = 0;
    MemoryCanvas canvas(1, 1, &pixel);
    // Pushed before binding on purpose: beginDraw must throw this stage away, and endDraw must do
    // the same with the one pushed later.
    canvas.pushOp(OpXor, 0);
    canvas.beginDraw();
    EXPECT_EQ(canvas.sink.head, nullptr);
    canvas.pushOp(OpXor, 0);
    canvas.endDraw();
    EXPECT_EQ(canvas.sink.head, nullptr);
    canvas.putPixel(0, 0, 0x77u); // unbound: nothing is written
    EXPECT_EQ(pixel, 0u);
    // 0xDEADBEEF is what getPixel returns when there is no pixel to read, whether the canvas is
    // unbound or the position lies outside it.
    EXPECT_EQ(canvas.getPixel(0, 0), 0xDEADBEEFu);
}

TEST(PixelAccess, PutGetAndBlend) {
    GuardedCanvas g(3, 2, 0x00000000u);
    g.canvas.putPixel(2, 1, 0xCAFEF00Du);
    EXPECT_EQ(g.at(2, 1), 0xCAFEF00Du);
    EXPECT_EQ(g.canvas.getPixel(2, 1), 0xCAFEF00Du);
    g.canvas.blendPixel(0, 0, 0x000000FFu, 255);
    EXPECT_EQ(g.at(0, 0), 0x000000FFu);
    // 0x100 has a low byte of 0, and gamma[0] is 0, so the destination stays as it was instead of
    // taking the full colour.
    g.canvas.blendPixel(1, 0, 0x000000FFu, 0x100); // only the low byte counts
    EXPECT_EQ(g.at(1, 0), 0u);
    g.canvas.blendPixel(0, 1, 0x000000FFu, 64); // gamma[64] = 127
    EXPECT_EQ(g.at(0, 1), 0x0000007Fu);
}

TEST(PlotPoint, WholePositionGivesCoverage254AndWritesTheRest) {
    RecordingCanvas canvas;
    canvas.destination = 0x00000010u;
    canvas.plotPoint(5.0f, 7.0f, 0x000000F0u);
    // A whole position has fractions of 0, so the main pixel's coverage is (255 * 255) >> 8 = 254,
    // just short of full. The other three have coverage 0 but are still written, each with the
    // destination value it already had.
    const std::uint32_t main = mixColor(0xF0u, 0x10u, canvas.gammaTable[254]);
    const std::vector<RecordedPixel> expected = {{5, 7, main}, {6, 7, 0x10u}, {5, 8, 0x10u}, {6, 8, 0x10u}};
    EXPECT_EQ(canvas.pixels, expected);
}

TEST(PlotPoint, FractionsSpreadOverFourPixels) {
    RecordingCanvas canvas;
    canvas.plotPoint(2.5f, 3.25f, 0x000000FFu);
    // fx = 128, fy = 64: coverages (127 * 191) >> 8, (191 * 128) >> 8,
    // (127 * 64) >> 8, (128 * 64) >> 8.
    const int coverage[] = {94, 95, 31, 32};
    // Pixels come in the order left and right of the upper row, then left and right of the lower
    // row. The near weights are 255 - 128 = 127 and 255 - 64 = 191, and the far ones are the
    // fractions themselves.
    const int xs[] = {2, 3, 2, 3};
    const int ys[] = {3, 3, 4, 4};
    ASSERT_EQ(canvas.pixels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(canvas.pixels[i], (RecordedPixel{xs[i], ys[i], mixColor(0xFFu, 0, canvas.gammaTable[coverage[i]])}))
            << i;
    }
}

TEST(PlotPoint, NegativePositionsNearTheEdgeStayInside) {
    // x = -1.5 gives X = -384: low byte 128, integer part -1, so the point
    // touches column -1 (dropped) and column 0.
    GuardedCanvas g(4, 4, 0);
    // The integer part is cut toward zero, -384 / 256 = -1. Rounding down would give -2, and the
    // point would touch columns -2 and -1 and miss column 0.
    g.canvas.plotPoint(-1.5f, -0.0f, 0x000000FFu);
    EXPECT_TRUE(g.guardsIntact());
    const int gamma = g.canvas.gammaTable[(255 * 128) >> 8];
    EXPECT_EQ(g.at(0, 0), mixColor(0xFFu, 0, gamma));
    EXPECT_EQ(g.at(1, 0), 0u);
    // These points may overlap the pixels checked above, so they come after those checks and only
    // the guards are looked at. At 3.5 the right and lower neighbours fall in column and row 4,
    // just outside, and 1e30 is far beyond the range of an int.
    g.canvas.plotPoint(-0.75f, -0.75f, 0x000000FFu);
    g.canvas.plotPoint(3.5f, 3.5f, 0x000000FFu);
    g.canvas.plotPoint(-1e30f, 1e30f, 0x000000FFu);
    EXPECT_TRUE(g.guardsIntact());
}

// One resize of a 6 by 10 canvas, which holds 60 pixels. An owned buffer is kept while the new
// size fits in its capacity, as 2 * 30 = 60 does and 8 * 8 = 64 does not. A borrowed one is
// replaced even by a smaller size, but kept when the new size is empty.
struct ResizeCase {
    const char* name;
    bool borrowed;
    int w;
    int h;
    bool replaced;
};

TEST(MemoryCanvas, ResizeKeepsOrReplacesTheBuffer) {
    const ResizeCase cases[] = {
        {"owned smaller", false, 5, 4, false},    {"owned same count", false, 2, 30, false},
        {"owned larger", false, 8, 8, true},      {"borrowed smaller", true, 2, 2, true},
        {"borrowed to empty", true, 0, 3, false},
    };
    for (const ResizeCase& c : cases) {
        // Declared before the canvas so that it outlives it, since the canvas may still point into
        // this array when it is destroyed.
        std::uint32_t borrowed[60] = {};
        MemoryCanvas canvas(6, 10, c.borrowed ? borrowed : nullptr);
        const std::uint32_t* before = canvas.pixels;
        const std::int32_t capacityBefore = canvas.capacity;
        canvas.resize(c.w, c.h);
        EXPECT_EQ(canvas.width, c.w) << c.name;
        EXPECT_EQ(canvas.height, c.h) << c.name;
        if (c.replaced) {
            // A new block may reuse the old address, so the capacity tells.
            EXPECT_EQ(canvas.capacity, c.w * c.h) << c.name;
            EXPECT_NE(canvas.pixels, borrowed) << c.name;
        } else {
            EXPECT_EQ(canvas.pixels, before) << c.name;
            EXPECT_EQ(canvas.capacity, capacityBefore) << c.name;
        }
    }
}

TEST(MemoryCanvas, ResizeWhileDrawingKeepsToTheNewGrid) {
    MemoryCanvas canvas(10, 10, nullptr);
    canvas.beginDraw();
    canvas.resize(2, 50); // the same 100 pixels, reinterpreted two wide
    // There is no second beginDraw, so the bound width, height and row step must follow the
    // resize. The rectangle reaches past both edges and has to be clipped to 2 by 50, which fills
    // all 100 pixels.
    canvas.fillRect(0, 0, 9, 60, 0xFFu);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(canvas.pixels[i], 0xFFu) << i;
    }
    EXPECT_EQ(canvas.getPixel(1, 49), 0xFFu);
    EXPECT_EQ(canvas.getPixel(2, 0), 0xDEADBEEFu);
}

// An empty canvas is not an error: beginDraw still returns 0, and clipping leaves nothing to draw.
// A negative width gets no buffer at all, so a fill that slipped past the clipping would write
// through a null pointer.
TEST(MemoryCanvas, EmptyAndNegativeSizesDrawNothing) {
    MemoryCanvas zero(0, 5, nullptr);
    EXPECT_EQ(zero.beginDraw(), 0);
    zero.fillRect(0, 0, 4, 4, 1u);
    EXPECT_EQ(zero.getPixel(0, 0), 0xDEADBEEFu);
    MemoryCanvas negative(-3, 4, nullptr);
    EXPECT_EQ(negative.pixels, nullptr);
    EXPECT_EQ(negative.beginDraw(), 0);
    negative.fillRect(-10, -10, 10, 10, 1u);
    EXPECT_EQ(negative.getPixel(0, 0), 0xDEADBEEFu);
}

} // namespace
