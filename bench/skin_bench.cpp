// The module's whole load-time work: both fonts, the colours, every skin
// image and the panel background, against one memset of the background's
// 680 x 420 pixels timed in the same iterations. "ratio" is load time over
// memset time; "us_per_load" the load alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "skin/skin.h"
#include "skin/skin_loading.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_SkinLoad(benchmark::State& state) {
    std::vector<Color> background(680 * 420);
    double loadNs = 0;
    double memsetNs = 0;
    int value = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        loadDefaultFont();
        loadSkin();
        benchmark::DoNotOptimize(panelBackgroundImage.pixels);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memset(background.data(), ++value & 0xFF, background.size() * sizeof(Color));
        benchmark::DoNotOptimize(background.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double load = std::chrono::duration<double, std::nano>(t1 - t0).count();
        loadNs += load;
        memsetNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(load * 1e-9);
    }
    state.counters["us_per_load"] = loadNs / 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = loadNs / memsetNs;
}
BENCHMARK(BM_SkinLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
