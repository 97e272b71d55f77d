// Presenting the whole panel to a real Win32 window through BitBlt, against
// a memcpy of the same number of bytes timed alike (bench_timing.h): "ratio"
// is the present time over the memcpy time, "us_per_present" the present
// alone. BitBlt alone may only copy into the window's own surface (Wine
// keeps one in the program's memory and hands it to the X server when the
// program next looks for messages), so the second variant also pumps the
// window's messages, as the editor's tracking loop does after each pass.
#include <benchmark/benchmark.h>

#include "bench_timing.h"
#include "page_buffer.h"
#include "real_window.h"
#include "window/platform_window.h"
#include "window/win32/dib_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int panelWidth = 680;
constexpr int panelHeight = 420;

void presentPanel(benchmark::State& state, bool pumpAfter) {
    std::unique_ptr<Window> window(
        createPlatformWindow(nullptr, "bench", nullptr, panelWidth, panelHeight, nullptr));
    if (!window || !window->created) {
        state.SkipWithError(noRealWindow);
        return;
    }
    DibScreen screen(static_cast<HWND>(window->getNativeHandle()->window), panelWidth, panelHeight);
    if (!screen.bits) {
        state.SkipWithError("no DIB section");
        return;
    }
    const std::size_t bytes = std::size_t(panelWidth) * panelHeight * 4;
    std::fill_n(screen.bits, bytes / 4, 0x00336699u);
    // Shown and painted once before anything is timed.
    window->pumpMessages(0);
    PixelBuffer source(bytes / 4, 0x00336699);
    PixelBuffer target(bytes / 4);
    const PairTiming t = timeAgainst(
        state, 4,
        [&] {
            screen.present(0, 0, panelWidth - 1, panelHeight - 1);
            if (pumpAfter) {
                window->pumpMessages(0);
            }
        },
        [&] { std::memcpy(target.data(), source.data(), bytes); });
    state.counters["us_per_present"] = t.workNs / 1e3;
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PresentBitBlt(benchmark::State& state) {
    presentPanel(state, false);
}
void BM_PresentBitBltPumped(benchmark::State& state) {
    presentPanel(state, true);
}

BENCHMARK(BM_PresentBitBlt)->UseManualTime();
BENCHMARK(BM_PresentBitBltPumped)->UseManualTime();

} // namespace
