// The module's whole load-time work: both fonts, the colours, every skin
// image and the panel background, against a memset of the background's
// 680 x 420 pixels timed alike (bench_timing.h). "ratio" is load time over
// memset time; "us_per_load" the load alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_timing.h"
#include "skin/skin.h"
#include "skin/skin_loading.h"

namespace {

void BM_SkinLoad(benchmark::State& state) {
    std::vector<Color> background(680 * 420);
    int value = 0;
    const PairTiming t = timeAgainst(
        state, 1,
        [&] {
            loadDefaultFont();
            loadSkin();
            benchmark::DoNotOptimize(panelBackgroundImage.pixels);
        },
        [&] {
            std::memset(background.data(), ++value & 0xFF, background.size() * sizeof(Color));
            benchmark::DoNotOptimize(background.data());
        });
    state.counters["us_per_load"] = t.workNs / 1e3;
}
BENCHMARK(BM_SkinLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
