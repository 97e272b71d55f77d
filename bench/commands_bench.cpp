// The header's idle refresh and the program list, on the headless window,
// each against a memcpy of the whole 680 x 420 frame interleaved in the same
// run: "ratio" is the measured time over the memcpy time. The synthesizer is
// a small one of the benchmark's own that answers at once and counts the
// calls it gets, so the figures are the editor's alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/synth_editor.h"
#include "editor/synth_plugin.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t frameBytes = std::size_t(680) * 420 * 4;

class CountingSynth final : public SynthPlugin {
  public:
    CountingSynth() { parameterCount = 108; }
    float getParameterValue(int) override { return count(0.5f); }
    void changeParameter(int, float) override { count(0); }
    int getProgramIndex() override { return count(program); }
    void selectProgram(int p) override { program = count(p); }
    void readProgramName(char* text) override { write(text, "Program"); }
    void readParameterDisplay(int, char* text) override { write(text, "50 %"); }
    void readParameterName(int, char* text) override { write(text, "parameter"); }
    void synthIdle() override { count(0); }
    bool readProgramNameAt(int, int p, char* text) override {
        std::snprintf(text, SynthTextSize, "Program %d", p);
        return count(true);
    }
    void notifyDisplayChanged() override { count(0); }
    void readInfoText(char* text) override { write(text, "bench synth"); }
    int vendorCommand(int, int command, std::intptr_t value, float) override {
        if (command == CmdChoiceText) {
            write(reinterpret_cast<ChoiceTextRequest*>(value)->text, "item");
        } else if (command == CmdOptionName) {
            write(reinterpret_cast<OptionNameRequest*>(value)->text, "option");
        }
        return count(0);
    }
    bool readParameterProperties(int, ParameterProperties*) override { return count(false); }

    long long calls = 0;

  private:
    template <typename T> T count(T result) {
        ++calls;
        return result;
    }
    void write(char* text, const char* value) {
        std::snprintf(text, SynthTextSize, "%s", value);
        ++calls;
    }
    int program = 0;
};

// An open editor on a headless window, its first paint done.
struct OpenEditor {
    OpenEditor() {
        initHeadlessParent(parent, 880, 620);
        editor = new SynthEditor(&synth);
        editor->open(&parent);
        editor->idle();
        editor->idle();
    }
    ~OpenEditor() { delete editor; }

    // A click at (x, y): one pass of the tracking loop with the button down.
    void click(int x, int y) {
        HeadlessWindow* window = parent.window;
        int screen[4] = {};
        window->getScreenRect(screen);
        HeadlessInput down = {};
        down.keys.leftButton = true;
        down.cursorX = screen[0] + x;
        down.cursorY = screen[1] + y;
        HeadlessInput up = down;
        up.keys.leftButton = false;
        window->setInput(down);
        window->setTimeline(&up, 1);
        PointPayload point = {x, y};
        window->inject(EvLeftDown, &point);
        window->setTimeline(nullptr, 0);
        window->setInput(up);
    }

    CountingSynth synth;
    HeadlessParent parent;
    SynthEditor* editor = nullptr;
};

struct Baseline {
    std::vector<std::uint8_t> source = std::vector<std::uint8_t>(frameBytes, 0x5A);
    std::vector<std::uint8_t> target = std::vector<std::uint8_t>(frameBytes);
    double copy() {
        const auto t0 = Clock::now();
        std::memcpy(target.data(), source.data(), frameBytes);
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
};

// An idle in which nothing changed: three questions, nothing drawn.
void BM_IdleUnchanged(benchmark::State& state) {
    OpenEditor open;
    Baseline baseline;
    open.parent.window->clearPresented();
    const long long callsBefore = open.synth.calls;
    double idleNs = 0;
    double copyNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        open.editor->idle();
        idleNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        copyNs += baseline.copy();
    }
    const auto n = static_cast<double>(state.iterations());
    // The toolkit's part of it, timed on its own: the root's update when no
    // view was marked since the last search for dirty views.
    const auto u0 = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        open.editor->rootView->update();
    }
    state.counters["ns_per_tree_walk"] =
        std::chrono::duration<double, std::nano>(Clock::now() - u0).count() / 1000;
    // The search itself over every view, as the first idle after any mark
    // runs it: here a hidden page's mark, so it still finds nothing to draw.
    View* hiddenPage = open.editor->pages[1];
    const auto s0 = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        hiddenPage->dirty = true;
        open.editor->rootView->update();
    }
    state.counters["ns_per_search"] =
        std::chrono::duration<double, std::nano>(Clock::now() - s0).count() / 1000;
    state.counters["calls_per_idle"] = static_cast<double>(open.synth.calls - callsBefore) / n;
    state.counters["presents"] = open.parent.window->presentedCount();
    state.counters["ns_per_idle"] = idleNs / n;
    state.counters["ratio"] = idleNs / copyNs;
}
BENCHMARK(BM_IdleUnchanged);

// A click on the program selector: 128 item labels built and the open list
// painted. Closing it again (which repaints everything the list covered) is
// left out of the time.
void BM_OpenProgramList(benchmark::State& state) {
    OpenEditor open;
    Baseline baseline;
    const View* selector = open.editor->programSelector;
    const int x = (selector->bounds.left + selector->bounds.right) / 2;
    const int y = (selector->bounds.top + selector->bounds.bottom) / 2;
    double openNs = 0;
    double copyNs = 0;
    long long presented = 0;
    for (auto _ : state) {
        open.parent.window->clearPresented();
        const auto t0 = Clock::now();
        open.click(x, y);
        open.editor->idle();
        openNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        for (int i = 0; i < open.parent.window->presentedCount(); ++i) {
            const PresentedRect r = open.parent.window->presented(i);
            presented += static_cast<long long>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
        }
        copyNs += baseline.copy();
        state.PauseTiming();
        if (!open.editor->programSelector->popup) {
            state.SkipWithError("the list did not open");
        }
        open.click(x, y);
        open.editor->idle();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["us_per_open"] = openNs / 1e3 / n;
    // Only the list is shown: 660 x 352 pixels.
    state.counters["presented_px"] = static_cast<double>(presented) / n;
    state.counters["ratio"] = openNs / copyNs;
}
BENCHMARK(BM_OpenProgramList);

} // namespace
