// One pass of a control's tracking loop as the panel runs it: set the value,
// redraw the control and present its rectangle. Each is timed against a
// memcpy of the control's own pixels, interleaved in the same run: "ratio"
// is the pass time over the memcpy time, "us_per_pass" the pass alone.
//
// The screen is the editor's screen canvas over plain memory, so a pass is
// the module's own work; the variants named after the window binding
// present to a real window (real_window.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "page_buffer.h"
#include "real_window.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/image_knob.h"
#include "widgets/label.h"
#include "widgets/push_button.h"
#include "widgets/slider.h"
#include "window/platform_window.h"
#include "window/screen_canvas.h"

namespace {

constexpr int panelWidth = 680;
constexpr int panelHeight = 420;

using Clock = std::chrono::steady_clock;

// The panel's screen: in memory only, or on a real window when asked and
// a display is there. Null when a window was asked for and none exists.
struct Screen {
    explicit Screen(bool onDisplay) {
        if (onDisplay) {
            window.reset(
                createPlatformWindow(nullptr, "bench", nullptr, panelWidth, panelHeight, nullptr));
            if (!window || !window->created) {
                return;
            }
        }
        canvas.reset(createScreenCanvas(window.get(), panelWidth, panelHeight));
        canvas->drawEnabled = true;
        ctx = {window.get(), canvas.get()};
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenCanvas> canvas;
    ViewContext ctx = {nullptr, nullptr};
};

// Times pass(i) against a memcpy of the bytes of a w x h rectangle.
void measurePass(benchmark::State& state, Screen& screen, View& control,
                 const std::function<void(int)>& pass) {
    if (!screen.canvas) {
        state.SkipWithError(noRealWindow);
        return;
    }
    const Rect& b = control.bounds;
    const std::size_t pixels = static_cast<std::size_t>(b.right - b.left) * (b.bottom - b.top);
    const std::size_t bytes = pixels * 4;
    // On pages of their own, so that the baseline does not depend on where
    // the heap put the two buffers.
    PixelBuffer source(pixels, 0x5A5A5A5A);
    PixelBuffer target(pixels);
    double passNs = 0;
    double copyNs = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pass(i++);
        const auto t1 = Clock::now();
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double p = std::chrono::duration<double, std::nano>(t1 - t0).count();
        passNs += p;
        copyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(p * 1e-9);
    }
    state.counters["us_per_pass"] = passNs / 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = passNs / copyNs;
}

void present(Screen& screen, const View& v) {
    screen.canvas->present(v.bounds.left, v.bounds.top, v.bounds.right - 1, v.bounds.bottom - 1);
}

// The editor's knob: five layers, two of them turning, over the panel
// picture at its place. Each pass turns it to a new value.
void knobPass(benchmark::State& state, bool onDisplay) {
    Screen screen(onDisplay);
    const Rect r = {300, 200, 340, 240};
    auto* knob = new ImageKnob(&r, nullptr, 0, 1);
    knob->gap = 2.0f / 7.0f;
    knob->addLayer(&knobBodyImage, 0, 0, 0, 0, false, OpBlendSourceAlpha);
    knob->addLayer(&knobRidgeImage, 0, 0, 0, 0, true, OpBlendSourceAlpha);
    knob->addLayer(&knobScaleImage, 128, 0, 0, 0, false, OpMultiply);
    knob->addLayer(&knobLightImage, 128, 0, 0, 0, false, OpAddBiasedDouble);
    knob->addLayer(&knobPointerImage, 0, 0, 0, 0, true, OpBlendSourceAlpha);
    knob->setBackgroundImage(&panelBackgroundImage, r.left, r.top);
    measurePass(state, screen, *knob, [&](int i) {
        knob->setValue(static_cast<float>(i % 64) / 64.0f);
        knob->draw(&screen.ctx);
        present(screen, *knob);
    });
    knob->release();
}

// A parameter slider, 80 x 12, its bar moving by a fraction of a pixel.
void sliderPass(benchmark::State& state, bool onDisplay) {
    Screen screen(onDisplay);
    const Rect r = {300, 200, 380, 212};
    auto* slider = new Slider(&r, nullptr, 0, 1, false);
    slider->backColor = colorGrey20;
    slider->frameColor = colorGrey30;
    slider->barColor = colorAccent;
    measurePass(state, screen, *slider, [&](int i) {
        slider->setValue(static_cast<float>(i % 97) / 97.0f);
        slider->draw(&screen.ctx);
        present(screen, *slider);
    });
    slider->release();
}

// A page tab, 82 x 22 with the button look, going in and out as a held
// button does when the pointer crosses its edge.
void pushButtonPass(benchmark::State& state, bool onDisplay) {
    Screen screen(onDisplay);
    const Rect r = {5, 162, 87, 184};
    auto* button = new PushButton(&r, "oscillator", nullptr, 0);
    button->color = colorGrey10;
    button->face->style = 0;
    button->face->framed = true;
    button->face->frameColor = colorGrey30;
    button->caption->textColor = colorGrey57;
    measurePass(state, screen, *button, [&](int i) {
        button->pressed = (i & 1) != 0;
        button->setValue(button->pressed ? 1.0f : 0.0f);
        button->draw(&screen.ctx);
        present(screen, *button);
    });
    button->release();
}

void BM_KnobPass(benchmark::State& state) {
    knobPass(state, false);
}
void BM_SliderPass(benchmark::State& state) {
    sliderPass(state, false);
}
void BM_PushButtonPass(benchmark::State& state) {
    pushButtonPass(state, false);
}

BENCHMARK(BM_KnobPass)->UseManualTime();
BENCHMARK(BM_SliderPass)->UseManualTime();
BENCHMARK(BM_PushButtonPass)->UseManualTime();

// The same passes on the real window, after those into memory.
const bool realWindowPasses = [] {
    const struct {
        const char* name;
        void (*pass)(benchmark::State&, bool);
    } passes[] = {{"BM_KnobPass", knobPass},
                  {"BM_SliderPass", sliderPass},
                  {"BM_PushButtonPass", pushButtonPass}};
    for (const auto& [name, pass] : passes) {
        benchmark::RegisterBenchmark((name + realWindowBinding).c_str(), pass, true)
            ->UseManualTime();
    }
    return true;
}();

} // namespace
