// Canvas throughput, each operation against memset or memcpy of the same
// bytes in the same buffers (bench_timing.h times both alike): "ratio" is the
// canvas time over the baseline's, "ns_per_px" and "Mpx_per_s" the canvas
// alone, "bytes" the memory one call touches, which decides the cache level
// it runs from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench_timing.h"
#include "draw/canvas.h"
#include "draw/rotated_image.h"
#include "page_buffer.h"
#include "pixels/image.h"

namespace {

constexpr int panelW = 680;
constexpr int panelH = 420;

// Enough calls of a small operation for the clock to see them.
std::int64_t callsFor(std::int64_t pixels) {
    return std::max<std::int64_t>(1, (1 << 16) / pixels);
}

void pixelCounters(benchmark::State& state, const PairTiming& t, std::int64_t pixels,
                   std::int64_t bytes) {
    state.counters["ns_per_px"] = t.workNs / static_cast<double>(pixels);
    state.counters["Mpx_per_s"] = static_cast<double>(pixels) / t.workNs * 1e3;
    state.counters["bytes"] = static_cast<double>(bytes);
}

struct StageChoice {
    int kind;
    std::uint32_t param;
    const char* name;
};

const StageChoice stages[] = {
    {OpNone, 0, "none"},
    {OpBlend, 128, "Blend"},
    {OpAnd, 0, "And"},
    {OpOr, 0, "Or"},
    {OpXor, 0, "Xor"},
    {OpAddBiased, 128, "AddBiased"},
    {OpSubtractBiased, 128, "SubtractBiased"},
    {OpAddBiasedDouble, 128, "AddBiasedDouble"},
    {OpMultiply, 0, "Multiply"},
    {OpChecker, 1, "Checker"},
    {OpGammaMap, 0, "GammaMap"},
    {OpWriteAlpha, 0, "WriteAlpha"},
    {OpBlendSourceAlpha, 0, "BlendSourceAlpha"},
    {OpBlendDestAlpha, 0, "BlendDestAlpha"},
    {OpColorKey, 1, "ColorKey"},
};

PixelBuffer patterned(std::size_t n) {
    PixelBuffer v(n);
    std::uint32_t s = 12345;
    for (std::uint32_t& p : v) {
        s = s * 1103515245u + 12345u;
        p = s;
    }
    return v;
}

// fillRect over a square of side range(0) (or the whole panel for 0) under
// the stage stages[range(1)], against memset of the same pixels.
void BM_FillRect(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int w = side == 0 ? panelW : side;
    const int h = side == 0 ? panelH : side;
    const StageChoice& stage = stages[state.range(1)];
    PixelBuffer pixels = patterned(static_cast<std::size_t>(w) * h);
    MemoryCanvas canvas(w, h, pixels.data());
    canvas.beginDraw();
    canvas.pushOp(stage.kind, stage.param);
    std::uint32_t colour = 0x80402010u;
    const std::int64_t n = static_cast<std::int64_t>(w) * h;
    const PairTiming t = timeAgainst(
        state, callsFor(n), [&] { canvas.fillRect(0, 0, w - 1, h - 1, colour ^= 0x01010101u); },
        [&] { std::memset(pixels.data(), static_cast<int>(colour & 0xFF), pixels.size() * 4); });
    pixelCounters(state, t, n, n * 4);
    state.SetLabel(stage.name);
}

// Every stage over the whole panel and over a 256 x 256 square, whose
// pixels fit a smaller cache; the small squares show the cost of a call.
void fillArgs(benchmark::internal::Benchmark* b) {
    for (int side : {0, 256}) {
        for (int k = 0; k < static_cast<int>(std::size(stages)); ++k) {
            b->Args({side, k});
        }
    }
    for (int side : {8, 32}) {
        b->Args({side, 0});
        b->Args({side, 1});
    }
}
BENCHMARK(BM_FillRect)->Apply(fillArgs)->UseManualTime();

// copyPixels of a square of side range(0) (0: the whole panel), plain
// (range(1) = 0) or under OpBlendSourceAlpha (1), against memcpy from the
// same source into the same pixels.
void BM_CopyPixels(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int w = side == 0 ? panelW : side;
    const int h = side == 0 ? panelH : side;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    const PixelBuffer src = patterned(n);
    PixelBuffer pixels(n);
    MemoryCanvas canvas(w, h, pixels.data());
    canvas.beginDraw();
    if (state.range(1) == 1) {
        canvas.pushOp(OpBlendSourceAlpha, 0);
    }
    const std::int64_t count = static_cast<std::int64_t>(n);
    const PairTiming t = timeAgainst(
        state, callsFor(count),
        [&] { canvas.copyPixels(0, 0, w - 1, h - 1, src.data(), w, h, 0, 0); },
        [&] { std::memcpy(pixels.data(), src.data(), n * 4); });
    pixelCounters(state, t, count, count * 8);
    state.SetLabel(state.range(1) == 1 ? "BlendSourceAlpha" : "plain");
}
BENCHMARK(BM_CopyPixels)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({8, 0})
    ->Args({32, 0})
    ->Args({256, 0})
    ->Args({8, 1})
    ->Args({32, 1})
    ->Args({256, 1})
    ->UseManualTime();

// A knob layer: a 40 x 40 image turned into a 40 x 40 box, under
// OpBlendSourceAlpha as the knobs draw it, against memcpy of the layer into
// the box.
void BM_DrawImageRotated(benchmark::State& state) {
    Image layer(40, 40);
    const PixelBuffer src = patterned(1600);
    std::copy(src.begin(), src.end(), layer.pixels);
    PixelBuffer pixels(1600);
    MemoryCanvas canvas(40, 40, pixels.data());
    canvas.beginDraw();
    canvas.pushOp(OpBlendSourceAlpha, 0);
    float angle = 0.0f;
    const PairTiming t = timeAgainst(
        state, callsFor(1600),
        [&] {
            drawImageRotated(0, 0, 40, 40, &canvas, &layer, angle, 1.0f, 0.0f, 0.0f);
            angle += 0.01f;
        },
        [&] { std::memcpy(pixels.data(), src.data(), 1600 * 4); });
    pixelCounters(state, t, 1600, 1600 * 8);
}
BENCHMARK(BM_DrawImageRotated)->UseManualTime();

// The cost of clipping in the per-pixel path: the canvas's memory writer and
// reader (which test the bounds) against an otherwise identical pair that
// does not, both through the chain with the run loops off. "ratio" here is
// checked time over unchecked time.
void writeUnchecked(PixelSink& s) {
    s.base[s.y * s.stride + s.x] = s.colour;
}
std::uint32_t readUnchecked(PixelSink& s) {
    return s.base[s.y * s.stride + s.x];
}

void BM_ClipCost(benchmark::State& state) {
    const StageChoice& stage = stages[state.range(0)];
    PixelBuffer checkedPixels = patterned(panelW * panelH);
    PixelBuffer uncheckedPixels = checkedPixels;
    MemoryCanvas checked(panelW, panelH, checkedPixels.data());
    checked.beginDraw();
    checked.fastPaths = false;
    checked.pushOp(stage.kind, stage.param);
    MemoryCanvas unchecked(panelW, panelH, uncheckedPixels.data());
    unchecked.sink.base = uncheckedPixels.data();
    unchecked.sink.stride = panelW;
    unchecked.bindPixelAccess(writeUnchecked, readUnchecked);
    unchecked.pushOp(stage.kind, stage.param);
    const PairTiming t = timeAgainst(
        state, 1, [&] { checked.fillRect(0, 0, panelW - 1, panelH - 1, 0x80402010u); },
        [&] { unchecked.fillRect(0, 0, panelW - 1, panelH - 1, 0x80402010u); });
    pixelCounters(state, t, panelW * panelH, panelW * panelH * 4);
    state.SetLabel(stage.name);
}
BENCHMARK(BM_ClipCost)->Arg(0)->Arg(1)->UseManualTime();

} // namespace
