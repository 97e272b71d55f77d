// Presenting the whole panel to a real X window, through shared memory and
// through a plain image transfer, each against a memcpy of the same bytes
// interleaved in the same run: "ratio" is the present time over the memcpy
// time, "us_per_present" the present alone. Needs an X display (DISPLAY);
// without one the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include "window/screen_canvas.h"
#include "window/platform_window.h"
#include "window/x11/x11_screen.h"
#include "window/x11/x11_window.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int PanelWidth = 680;
constexpr int PanelHeight = 420;

using Clock = std::chrono::steady_clock;

void presentPanel(benchmark::State& state, bool sharedMemory) {
    std::unique_ptr<Window> window(
        createPlatformWindow(nullptr, "bench", nullptr, PanelWidth, PanelHeight, nullptr));
    auto* x11 = dynamic_cast<X11Window*>(window.get());
    if (!x11 || !x11->created) {
        state.SkipWithError("no X display");
        return;
    }
    std::unique_ptr<X11Screen> screen(
        X11Screen::create(x11->display, x11->window, PanelWidth, PanelHeight, sharedMemory));
    if (!screen || screen->usesSharedMemory() != sharedMemory) {
        state.SkipWithError("the server does not offer this transfer");
        return;
    }
    const std::size_t bytes = std::size_t(PanelWidth) * PanelHeight * 4;
    std::vector<std::uint32_t> source(bytes / 4, 0x00336699);
    std::vector<std::uint32_t> target(bytes / 4);
    double presentNs = 0;
    double copyNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        screen->present(0, 0, PanelWidth - 1, PanelHeight - 1);
        const auto t1 = Clock::now();
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double present = std::chrono::duration<double, std::nano>(t1 - t0).count();
        presentNs += present;
        copyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(present * 1e-9);
    }
    state.counters["us_per_present"] = presentNs / 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = presentNs / copyNs;
}

void BM_PresentSharedMemory(benchmark::State& state) {
    presentPanel(state, true);
}
void BM_PresentImageTransfer(benchmark::State& state) {
    presentPanel(state, false);
}

BENCHMARK(BM_PresentSharedMemory)->UseManualTime();
BENCHMARK(BM_PresentImageTransfer)->UseManualTime();

} // namespace
