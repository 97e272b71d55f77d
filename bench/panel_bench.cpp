// The whole panel: its first paint, a page switch and open as a whole, each
// against a memcpy of the 680 x 420 x 4-byte frame interleaved in the same
// run ("ratio"). The editor talks to a quiet synthesizer of the benchmark's
// own, which answers at once and keeps no log, so the figures are the
// editor's. The page switch runs on the headless window (its present only
// records the rectangle) and on a real window (real_window.h).
#include <benchmark/benchmark.h>

#include "draw/canvas.h"
#include "editor/synth_editor.h"
#include "real_window.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"
#include "window/platform_window.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int panelWidth = 680;
constexpr int panelHeight = 420;

using Clock = std::chrono::steady_clock;

double nanoseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

bool isChoiceParameter(int index) {
    for (int choice :
         {1, 7, 9, 10, 15, 16, 23, 39, 40, 51, 55, 64, 71, 75, 77, 80, 83, 85, 88, 97}) {
        if (index == choice) {
            return true;
        }
    }
    return false;
}

// Texts of a realistic length, no state, no log.
class QuietSynth final : public SynthPlugin {
  public:
    QuietSynth() { parameterCount = parameterTableSize; }
    float getParameterValue(int) override { return 0.5f; }
    void changeParameter(int, float) override {}
    int getProgramIndex() override { return 0; }
    void selectProgram(int) override {}
    void readProgramName(char* text) override { write(text, "Init"); }
    void readParameterDisplay(int index, char* text) override {
        std::snprintf(text, SynthTextSize, "%d.5 %%", index);
    }
    void readParameterName(int index, char* text) override {
        std::snprintf(text, SynthTextSize, "parameter %d", index);
    }
    void synthIdle() override {}
    bool readProgramNameAt(int, int program, char* text) override {
        std::snprintf(text, SynthTextSize, "program %d", program);
        return true;
    }
    void notifyDisplayChanged() override {}
    void readInfoText(char* text) override { write(text, "quiet synthesizer - 106 parameters"); }
    int vendorCommand(int, int command, std::intptr_t value, float) override {
        if (command == CmdChoiceText) {
            write(reinterpret_cast<ChoiceTextRequest*>(value)->text, "item");
        } else if (command == CmdOptionName) {
            write(reinterpret_cast<OptionNameRequest*>(value)->text, "option");
        } else if (command == CmdDefaultValue) {
            *reinterpret_cast<DefaultValueRequest*>(value)->value = 0.5f;
        }
        return 0;
    }
    bool readParameterProperties(int index, ParameterProperties* out) override {
        if (!isChoiceParameter(index)) {
            return false;
        }
        out->minimum = 0;
        out->maximum = 5;
        return true;
    }

  private:
    static void write(char* text, const char* what) {
        std::snprintf(text, SynthTextSize, "%s", what);
    }
};

// The memcpy of one whole frame that every figure is divided by.
struct FrameCopy {
    std::vector<std::uint32_t> source =
        std::vector<std::uint32_t>(std::size_t(panelWidth) * panelHeight, 0x00336699);
    std::vector<std::uint32_t> target =
        std::vector<std::uint32_t>(std::size_t(panelWidth) * panelHeight);
    double ns = 0;
    void run() {
        const auto t0 = Clock::now();
        std::memcpy(target.data(), source.data(), source.size() * 4);
        benchmark::ClobberMemory();
        ns += nanoseconds(t0, Clock::now());
    }
};

// Every view of the panel drawn into the screen canvas; the root's own draw
// would present as well, so its one child, the background, is drawn.
double drawWholePanel(SynthEditor& editor) {
    View* root = editor.rootView;
    ViewContext ctx = {root->window, root->canvas};
    View* background = root->children.next->child;
    const auto t0 = Clock::now();
    background->draw(&ctx);
    return nanoseconds(t0, Clock::now());
}

struct HeadlessPanel {
    HeadlessPanel() {
        initHeadlessParent(parent, 800, 600);
        editor.open(&parent);
        editor.idle();
    }
    QuietSynth synth;
    SynthEditor editor{&synth};
    HeadlessParent parent;
};

void BM_PanelFirstPaint(benchmark::State& state) {
    HeadlessPanel panel;
    FrameCopy copy;
    double paintNs = 0;
    for (auto _ : state) {
        const double ns = drawWholePanel(panel.editor);
        paintNs += ns;
        copy.run();
        state.SetIterationTime(ns * 1e-9);
    }
    state.counters["us_per_paint"] = paintNs / 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = paintNs / copy.ns;
}

// Hide the page shown, show the next, repaint and present what changed.
void switchPages(benchmark::State& state, SynthEditor& editor, HeadlessWindow* recorder) {
    FrameCopy copy;
    double switchNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        editor.showPage(editor.currentPage + 1);
        editor.rootView->update();
        const double ns = nanoseconds(t0, Clock::now());
        switchNs += ns;
        copy.run();
        state.SetIterationTime(ns * 1e-9);
        if (recorder) {
            recorder->clearPresented();
        }
    }
    state.counters["us_per_switch"] = switchNs / 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = switchNs / copy.ns;
}

void BM_PanelPageSwitch(benchmark::State& state) {
    HeadlessPanel panel;
    switchPages(state, panel.editor, panel.parent.window);
}

// The editor opened in a top-level window of the platform's binding, as a
// host would open it in its own.
void pageSwitchOnRealWindow(benchmark::State& state) {
    std::unique_ptr<Window> host(
        createPlatformWindow(nullptr, "bench", nullptr, panelWidth, panelHeight, nullptr));
    if (!host || !host->created) {
        state.SkipWithError(noRealWindow);
        return;
    }
    QuietSynth synth;
    SynthEditor editor(&synth);
    editor.open(host->getNativeHandle()->window);
    editor.idle();
    switchPages(state, editor, nullptr);
    editor.close();
}

int viewsUnder(const View* view) {
    int count = 1;
    for (View::ChildLink* link = view->children.next; link; link = link->next) {
        count += viewsUnder(link->child);
    }
    return count;
}

// Root, window and canvas, some 400 views bound to their parameters, and the
// first idle's paint of the whole panel; the ratio is to a first paint
// measured in the same run.
void BM_PanelOpen(benchmark::State& state) {
    HeadlessPanel panel;
    double openNs = 0;
    double paintNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        panel.editor.open(&panel.parent);
        panel.editor.idle();
        const double ns = nanoseconds(t0, Clock::now());
        openNs += ns;
        paintNs += drawWholePanel(panel.editor);
        state.SetIterationTime(ns * 1e-9);
    }
    state.counters["ms_per_open"] = openNs / 1e6 / static_cast<double>(state.iterations());
    state.counters["views"] = viewsUnder(panel.editor.rootView);
    state.counters["ratio_to_paint"] = openNs / paintNs;
}

BENCHMARK(BM_PanelFirstPaint)->UseManualTime();
BENCHMARK(BM_PanelPageSwitch)->UseManualTime();
const bool realWindowPageSwitch =
    benchmark::RegisterBenchmark(("BM_PanelPageSwitch" + realWindowBinding).c_str(),
                                 pageSwitchOnRealWindow)
        ->UseManualTime() != nullptr;
BENCHMARK(BM_PanelOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
