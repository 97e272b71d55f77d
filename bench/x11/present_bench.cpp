// Presenting the whole panel to a real X window, through shared memory and
// through a plain image transfer, each against a memcpy of the same number
// of bytes timed alike (bench_timing.h): "ratio" is the present time over the
// memcpy time, "us_per_present" the present alone. Needs an X display
// (DISPLAY); without one the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include "bench_timing.h"
#include "page_buffer.h"
#include "window/platform_window.h"
#include "window/screen_canvas.h"
#include "window/x11/x11_screen.h"
#include "window/x11/x11_window.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int panelWidth = 680;
constexpr int panelHeight = 420;

void presentPanel(benchmark::State& state, bool sharedMemory) {
    std::unique_ptr<Window> window(
        createPlatformWindow(nullptr, "bench", nullptr, panelWidth, panelHeight, nullptr));
    auto* x11 = dynamic_cast<X11Window*>(window.get());
    if (!x11 || !x11->created) {
        state.SkipWithError("no X display");
        return;
    }
    std::unique_ptr<X11Screen> screen(
        X11Screen::create(x11->display, x11->window, panelWidth, panelHeight, sharedMemory));
    if (!screen || screen->usesSharedMemory() != sharedMemory) {
        state.SkipWithError("the server does not offer this transfer");
        return;
    }
    const std::size_t bytes = std::size_t(panelWidth) * panelHeight * 4;
    PixelBuffer source(bytes / 4, 0x00336699);
    PixelBuffer target(bytes / 4);
    const PairTiming t = timeAgainst(
        state, 4, [&] { screen->present(0, 0, panelWidth - 1, panelHeight - 1); },
        [&] { std::memcpy(target.data(), source.data(), bytes); });
    state.counters["us_per_present"] = t.workNs / 1e3;
    state.counters["bytes"] = static_cast<double>(bytes);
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
