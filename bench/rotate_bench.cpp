// The turning knob layers: drawImageRotated of a 40 x 40 layer into a
// 40 x 40 box, and the whole redraw of a knob, each against a memcpy of the
// same 40 x 40 x 4 bytes. Work and baseline run the same number of times in
// every iteration, one after the other, both warmed before the clock starts:
// "ratio" is work time over memcpy time, "ns_per_px" the work alone per pixel
// of the box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "draw/canvas.h"
#include "draw/rotated_image.h"
#include "page_buffer.h"
#include "pixels/image.h"
#include "skin/skin.h"

namespace {

constexpr int side = 40;
constexpr int boxPixels = side * side;
// Enough calls per timed block for the clock, the same for work and memcpy.
constexpr int repetitions = 64;

using Clock = std::chrono::steady_clock;

template <class Work> void measureAgainstMemcpy(benchmark::State& state, Work work) {
    // On pages of their own, so that the baseline does not depend on where
    // the heap put the two buffers.
    PixelBuffer from(boxPixels, 0x12345678u);
    PixelBuffer to(boxPixels);
    const auto baseline = [&] {
        std::memcpy(to.data(), from.data(), boxPixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    };
    work();
    baseline();
    double workNs = 0;
    double baseNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int r = 0; r < repetitions; ++r) {
            work();
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int r = 0; r < repetitions; ++r) {
            baseline();
        }
        const auto t2 = Clock::now();
        const double w = std::chrono::duration<double, std::nano>(t1 - t0).count();
        workNs += w;
        baseNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(w * 1e-9);
    }
    const double calls = static_cast<double>(repetitions) * static_cast<double>(state.iterations());
    state.counters["ns_per_px"] = workNs / (calls * boxPixels);
    state.counters["ratio"] = workNs / baseNs;
}

std::vector<std::uint32_t> patterned(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint32_t> v(n);
    for (std::uint32_t& p : v) {
        seed = seed * 1103515245u + 12345u;
        p = seed ^ (seed >> 13);
    }
    return v;
}

// Angles in half-turns, as the knob computes them: upright, a little turned,
// a quarter turn less a bit, and the end of the knob's sweep.
const float angles[] = {0.0f, 0.1f, 0.46f, 0.714286f};

struct StageChoice {
    int kind;
    std::uint32_t param;
    const char* name;
};
const StageChoice stages[] = {
    {OpNone, 0, "none"},
    {OpBlend, 128, "Blend"},
    {OpBlendSourceAlpha, 0, "BlendSourceAlpha"},
};

// A layer of busy pixels (every sample mixes four different colours)
// rotated at angles[range(0)] under stages[range(1)].
void BM_RotateLayer(benchmark::State& state) {
    const float angle = angles[state.range(0)];
    const StageChoice& stage = stages[state.range(1)];
    Image layer(side, side);
    const std::vector<std::uint32_t> src = patterned(boxPixels, 7);
    std::copy(src.begin(), src.end(), layer.pixels);
    std::vector<std::uint32_t> pixels = patterned(boxPixels, 11);
    MemoryCanvas canvas(side, side, pixels.data());
    canvas.beginDraw();
    canvas.pushOp(stage.kind, stage.param);
    measureAgainstMemcpy(state, [&] {
        drawImageRotated(0, 0, side, side, &canvas, &layer, angle, 1.0f, 0.0f, 0.0f);
        benchmark::DoNotOptimize(pixels.data());
    });
    state.SetLabel(stage.name);
}
BENCHMARK(BM_RotateLayer)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->UseManualTime();

// The knob's own turning layers, ridge (range(1) = 0) and pointer (1),
// under OpBlendSourceAlpha as the knob draws them.
void BM_RotateKnobLayer(benchmark::State& state) {
    const float angle = angles[state.range(0)];
    const Image& layer = state.range(1) == 0 ? knobRidgeImage : knobPointerImage;
    std::vector<std::uint32_t> pixels(knobBodyImage.pixels, knobBodyImage.pixels + boxPixels);
    MemoryCanvas canvas(side, side, pixels.data());
    canvas.beginDraw();
    canvas.pushOp(OpBlendSourceAlpha, 0);
    measureAgainstMemcpy(state, [&] {
        drawImageRotated(0, 0, side, side, &canvas, &layer, angle, 1.0f, 0.0f, 0.0f);
        benchmark::DoNotOptimize(pixels.data());
    });
    state.SetLabel(state.range(1) == 0 ? "ridge" : "pointer");
}
BENCHMARK(BM_RotateKnobLayer)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->UseManualTime();

// One drag pass of a 40 x 40 knob without the present: its background from
// the panel picture, then the five layers with the operators the editor
// gives them (body, ridge turning, scale, light, pointer turning).
void BM_KnobRedraw(benchmark::State& state) {
    const float angle = angles[state.range(0)];
    std::vector<std::uint32_t> pixels(boxPixels);
    MemoryCanvas canvas(side, side, pixels.data());
    canvas.beginDraw();
    const int bgX = 100;
    const int bgY = 150;
    const auto copyLayer = [&](const Image& image, int kind, std::uint32_t param) {
        canvas.pushOp(kind, param);
        canvas.copyPixels(0, 0, side - 1, side - 1, image.pixels, image.width, image.height, 0, 0);
        canvas.popOp();
    };
    const auto turnLayer = [&](const Image& image, int kind, std::uint32_t param) {
        canvas.pushOp(kind, param);
        drawImageRotated(0, 0, side, side, &canvas, &image, angle, 1.0f, 0.0f, 0.0f);
        canvas.popOp();
    };
    measureAgainstMemcpy(state, [&] {
        canvas.copyPixels(0, 0, side - 1, side - 1, panelBackgroundImage.pixels,
                          panelBackgroundImage.width, panelBackgroundImage.height, bgX, bgY);
        copyLayer(knobBodyImage, OpBlendSourceAlpha, 0);
        turnLayer(knobRidgeImage, OpBlendSourceAlpha, 0);
        copyLayer(knobScaleImage, OpMultiply, 128);
        copyLayer(knobLightImage, OpAddBiasedDouble, 128);
        turnLayer(knobPointerImage, OpBlendSourceAlpha, 0);
        benchmark::DoNotOptimize(pixels.data());
    });
}
BENCHMARK(BM_KnobRedraw)->DenseRange(0, 3)->UseManualTime();

} // namespace
