// Canvas throughput. Every figure is measured against memset or memcpy of the
// same number of bytes, interleaved in the same run: "ratio" is the canvas
// time over the baseline time, "ns_per_px" and "Mpx_per_s" the canvas alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "draw/canvas.h"
#include "draw/rotated_image.h"
#include "pixels/image.h"

namespace {

constexpr int panelW = 680;
constexpr int panelH = 420;

using Clock = std::chrono::steady_clock;

// Times `work` against `baseline`, each repeated so one timed block is long
// enough for the clock, and reports the figures for `pixels` per call.
template <class Work, class Baseline>
void measure(benchmark::State& state, std::int64_t pixels, Work work, Baseline baseline) {
    const std::int64_t reps = std::max<std::int64_t>(1, (1 << 16) / pixels);
    double workNs = 0;
    double baseNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (std::int64_t r = 0; r < reps; ++r) {
            work();
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (std::int64_t r = 0; r < reps; ++r) {
            baseline();
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double w = std::chrono::duration<double, std::nano>(t1 - t0).count();
        workNs += w;
        baseNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(w * 1e-9);
    }
    const double total = static_cast<double>(pixels) * static_cast<double>(reps) *
                         static_cast<double>(state.iterations());
    state.counters["ns_per_px"] = workNs / total;
    state.counters["Mpx_per_s"] = total / workNs * 1e3;
    state.counters["ratio"] = workNs / baseNs;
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

std::vector<std::uint32_t> patterned(std::size_t n) {
    std::vector<std::uint32_t> v(n);
    std::uint32_t s = 12345;
    for (std::uint32_t& p : v) {
        s = s * 1103515245u + 12345u;
        p = s;
    }
    return v;
}

// fillRect over a square of side range(0) (or the whole panel for 0) under
// the stage stages[range(1)], against memset.
void BM_FillRect(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int w = side == 0 ? panelW : side;
    const int h = side == 0 ? panelH : side;
    const StageChoice& stage = stages[state.range(1)];
    std::vector<std::uint32_t> pixels = patterned(static_cast<std::size_t>(w) * h);
    std::vector<std::uint32_t> plain(pixels.size());
    MemoryCanvas canvas(w, h, pixels.data());
    canvas.beginDraw();
    canvas.pushOp(stage.kind, stage.param);
    std::uint32_t colour = 0x80402010u;
    measure(
        state, static_cast<std::int64_t>(w) * h,
        [&] { canvas.fillRect(0, 0, w - 1, h - 1, colour ^= 0x01010101u); },
        [&] { std::memset(plain.data(), static_cast<int>(colour & 0xFF), plain.size() * 4); });
    state.SetLabel(stage.name);
}

void fillArgs(benchmark::internal::Benchmark* b) {
    for (int k = 0; k < static_cast<int>(std::size(stages)); ++k) {
        b->Args({0, k});
    }
    for (int side : {8, 32, 256}) {
        b->Args({side, 0});
        b->Args({side, 1});
    }
}
BENCHMARK(BM_FillRect)->Apply(fillArgs)->UseManualTime();

// copyPixels of a square of side range(0) (0: the whole panel), plain
// (range(1) = 0) or under OpBlendSourceAlpha (1), against memcpy.
void BM_CopyPixels(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int w = side == 0 ? panelW : side;
    const int h = side == 0 ? panelH : side;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    const std::vector<std::uint32_t> src = patterned(n);
    std::vector<std::uint32_t> pixels(n);
    std::vector<std::uint32_t> plain(n);
    MemoryCanvas canvas(w, h, pixels.data());
    canvas.beginDraw();
    if (state.range(1) == 1) {
        canvas.pushOp(OpBlendSourceAlpha, 0);
    }
    measure(
        state, static_cast<std::int64_t>(n),
        [&] { canvas.copyPixels(0, 0, w - 1, h - 1, src.data(), w, h, 0, 0); },
        [&] { std::memcpy(plain.data(), src.data(), n * 4); });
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
// OpBlendSourceAlpha as the knobs draw it, against memcpy of the box.
void BM_DrawImageRotated(benchmark::State& state) {
    Image layer(40, 40);
    const std::vector<std::uint32_t> src = patterned(1600);
    std::copy(src.begin(), src.end(), layer.pixels);
    std::vector<std::uint32_t> pixels(1600);
    std::vector<std::uint32_t> plain(1600);
    MemoryCanvas canvas(40, 40, pixels.data());
    canvas.beginDraw();
    canvas.pushOp(OpBlendSourceAlpha, 0);
    float angle = 0.0f;
    measure(
        state, 1600,
        [&] {
            drawImageRotated(0, 0, 40, 40, &canvas, &layer, angle, 1.0f, 0.0f, 0.0f);
            angle += 0.01f;
        },
        [&] { std::memcpy(plain.data(), src.data(), 1600 * 4); });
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
    std::vector<std::uint32_t> checkedPixels = patterned(panelW * panelH);
    std::vector<std::uint32_t> uncheckedPixels = checkedPixels;
    MemoryCanvas checked(panelW, panelH, checkedPixels.data());
    checked.beginDraw();
    checked.fastPaths = false;
    checked.pushOp(stage.kind, stage.param);
    MemoryCanvas unchecked(panelW, panelH, uncheckedPixels.data());
    unchecked.sink.base = uncheckedPixels.data();
    unchecked.sink.stride = panelW;
    unchecked.bindPixelAccess(writeUnchecked, readUnchecked);
    unchecked.pushOp(stage.kind, stage.param);
    measure(
        state, panelW * panelH,
        [&] { checked.fillRect(0, 0, panelW - 1, panelH - 1, 0x80402010u); },
        [&] { unchecked.fillRect(0, 0, panelW - 1, panelH - 1, 0x80402010u); });
    state.SetLabel(stage.name);
}
BENCHMARK(BM_ClipCost)->Arg(0)->Arg(1)->UseManualTime();

} // namespace
