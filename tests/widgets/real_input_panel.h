// A knob, a push button and a slider on a real root view in a real window,
// worked by real input from xdotool; shared by the X11 and the Win32 programs.
//
// A press runs the control's tracking loop inside mouseDown on the test's
// thread, so xdotool is driven from a second thread. That thread takes each
// next step only once the panel has shown the state the step needs (a pass of
// the loop with a given value, Shift seen, the end of the press), each wait
// with a deadline. The panel writes down every pass, notification and press,
// and the test's thread checks the whole record once the driving is over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "editor_knob.h"
#include "widgets/push_button.h"
#include "widgets/scoped_retain.h"
#include "widgets/slider.h"

namespace realinput {

// The controls as one pass of a tracking loop left them when it idled.
struct Pass {
    // As the pass sampled it.
    bool shift;
    float knob;
    float button;
    float slider;
};

struct Notice {
    // Passes of the loop completed before the listener was called.
    int passesBefore;
    int tag;
    float value;
    bool operator==(const Notice& other) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notice& n) {
    return out << "{after " << n.passesBefore << " passes, tag " << n.tag << ", " << n.value << "}";
}

struct Press {
    PointPayload at;
    bool ended;
    bool taken;
    // The controls when the press returned.
    Pass after;
};

struct Record {
    std::vector<Pass> passes;
    std::vector<Notice> notices;
    std::vector<Press> presses;
    int moves = 0;
    PointPayload lastMove = {-1, -1};
};

enum PanelTag { TagKnob = 1, TagButton = 2, TagSlider = 3 };

// The panel, its root's owner and its controls' listener. Everything it
// records happens on the test's thread; the driving thread reads it under
// the lock.
class TrackedPanel final : public ModalOwner, public ControlListener {
  public:
    static constexpr int width = 300;
    static constexpr int height = 200;
    static constexpr int knobLeft = 120;
    static constexpr int knobTop = 100;
    static constexpr Rect buttonBounds = {20, 20, 100, 44};
    static constexpr Rect sliderBounds = {20, 160, 121, 172};
    static constexpr float knobStart = 0.5f;
    static constexpr float sliderStart = 0.25f;

    explicit TrackedPanel(void* parentWindow) {
        const Rect bounds = {0, 0, width, height};
        root = new Root(&bounds, parentWindow, this);
        knob = makeEditorKnob(this, knobLeft, knobTop);
        knob->tag = TagKnob;
        knob->setValue(knobStart);
        button = new PushButton(&buttonBounds, "click", this, TagButton);
        slider = new Slider(&sliderBounds, this, TagSlider, 1, false);
        slider->setValue(sliderStart);
        root->adoptChild(knob);
        root->adoptChild(button);
        root->adoptChild(slider);
        root->update();
    }
    ~TrackedPanel() {
        if (root) {
            root->release();
        }
    }
    TrackedPanel(const TrackedPanel&) = delete;
    TrackedPanel& operator=(const TrackedPanel&) = delete;

    // The host's side between presses: deliver the window's events, repaint.
    // The root is held while its window pumps: a close during a press takes
    // the window down only once the pump is done with it.
    void idle() {
        if (View* open = root) {
            ScopedRetain held(open);
            open->window->pumpMessages(0);
        }
        if (root) {
            root->update();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // A pass of a tracking loop asks to idle: as the editor does, pump,
    // sleep a millisecond and repaint. Once the driving thread has given up
    // with the loop still running, close the panel as the editor would, so
    // that the loop ends instead of running for ever.
    void modalIdle() override {
        if (!root) {
            return;
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            record.passes.push_back(controls());
        }
        if (abandoned) {
            View* gone = root;
            root = nullptr;
            gone->release();
            return;
        }
        ScopedRetain held(root);
        root->window->pumpMessages(0);
        root->window->sleep(1.0f);
        root->update();
    }

    void valueChanged(ViewContext*, Control* control) override {
        std::lock_guard<std::mutex> hold(lock);
        record.notices.push_back({static_cast<int>(record.passes.size()), control->tag, control->getValue()});
    }

    // Screen position of the window's top-left pixel.
    void origin(int& x, int& y) {
        int screen[4];
        root->window->getScreenRect(screen);
        x = screen[0];
        y = screen[1];
    }

    Record copy() {
        std::lock_guard<std::mutex> hold(lock);
        return record;
    }

    View* root = nullptr;
    ImageKnob* knob = nullptr;
    PushButton* button = nullptr;
    Slider* slider = nullptr;
    // Set by the driving thread when it is done.
    std::atomic<bool> abandoned = false;

  private:
    // The root writes down each press it dispatches and each move it sees.
    class Root final : public View {
      public:
        Root(const Rect* bounds, void* parentWindow, TrackedPanel* panel)
            : View(bounds, parentWindow, panel), panel(panel) {}
        bool mouseDown(ViewContext* ctx, const PointPayload* pt) override {
            {
                std::lock_guard<std::mutex> hold(panel->lock);
                panel->record.presses.push_back({*pt, false, false, {}});
            }
            const bool taken = View::mouseDown(ctx, pt);
            std::lock_guard<std::mutex> hold(panel->lock);
            Press& press = panel->record.presses.back();
            press.ended = true;
            press.taken = taken;
            // After a close the controls are gone; their last pass stands.
            press.after = panel->root ? panel->controls() : panel->record.passes.back();
            return taken;
        }
        bool mouseMove(ViewContext* ctx, const PointPayload* pt) override {
            {
                std::lock_guard<std::mutex> hold(panel->lock);
                panel->record.moves += 1;
                panel->record.lastMove = *pt;
            }
            return View::mouseMove(ctx, pt);
        }

      private:
        TrackedPanel* panel;
    };

    Pass controls() const {
        return {root->window->keys.shift, knob->getValue(), button->getValue(), slider->getValue()};
    }

    std::mutex lock;
    Record record;
};

// The same value to within float rounding.
inline bool aboutEqual(float a, float b) {
    return std::fabs(a - b) <= 1e-6f;
}

// The number of whole steps of size step from base to value, or -1 when the
// value lies between steps.
inline int wholeSteps(float value, float base, float step) {
    const float steps = std::round((value - base) / step);
    return aboutEqual(value, base + steps * step) ? static_cast<int>(steps) : -1;
}

// The driving thread's side: runs xdotool and waits for what the panel shows.
class Driver {
  public:
    using Tool = std::function<bool(const std::string&)>;

    Driver(TrackedPanel& panel, Tool xdotool) : panel(panel), xdotool(std::move(xdotool)) {
        panel.origin(originX, originY);
    }

    // Screen position of window point (x, y), as xdotool takes it.
    std::string at(int x, int y) const { return std::to_string(originX + x) + " " + std::to_string(originY + y); }

    bool run(const std::string& arguments) { return xdotool(arguments) || fail("xdotool " + arguments + " failed"); }

    bool moveTo(int x, int y) { return run("mousemove " + at(x, y)); }

    // The window's y of the screen's top row.
    int screenTop() const { return -originY; }

    // Waits until done holds for the record; notes what was awaited when the
    // deadline passes first.
    bool until(const std::string& what, const std::function<bool(const Record&)>& done, int milliseconds = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const Record seen = panel.copy();
            if (done(seen)) {
                return true;
            }
            if (std::chrono::steady_clock::now() > end) {
                return fail("waited in vain for " + what + describe(seen));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Puts the pointer on window point (x, y) with no button down, and waits
    // until the window has reported a move there: then the window is shown,
    // takes pointer events, and its cursor reads that point. The detour one
    // pixel aside makes a move even when the pointer is there already.
    bool pointAt(int x, int y) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            const int before = panel.copy().moves;
            if (!run("mousemove " + at(x + 1, y) + " mousemove " + at(x, y))) {
                return false;
            }
            if (waitQuietly(
                    [&](const Record& r) { return r.moves > before && r.lastMove.x == x && r.lastMove.y == y; })) {
                return true;
            }
        }
        return fail("the window never reported the pointer at " + std::to_string(x) + ", " + std::to_string(y));
    }

    // The press under way has not ended, then releases the button and waits
    // until the loop ends.
    bool releaseEndsTheLoop() {
        const Record seen = panel.copy();
        if (seen.presses.empty() || seen.presses.back().ended) {
            return fail("the press ended before the button was released");
        }
        return run("mouseup 1") &&
               until("the press to end after the release", [](const Record& r) { return r.presses.back().ended; });
    }

    bool fail(const std::string& problem) {
        // Also told at once, should the loop keep the test's thread forever.
        std::fprintf(stderr, "driver: %s\n", problem.c_str());
        problems.push_back(problem);
        return false;
    }

    std::vector<std::string> problems;

  private:
    bool waitQuietly(const std::function<bool(const Record&)>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < end) {
            if (done(panel.copy())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    static std::string describe(const Record& r) {
        std::string text = " (" + std::to_string(r.presses.size()) + " presses, " + std::to_string(r.passes.size()) +
                           " passes, " + std::to_string(r.notices.size()) + " notices";
        if (!r.passes.empty()) {
            const Pass& last = r.passes.back();
            text += "; last pass: shift " + std::to_string(last.shift) + ", knob " + std::to_string(last.knob) +
                    ", button " + std::to_string(last.button) + ", slider " + std::to_string(last.slider);
        }
        return text + ")";
    }

    TrackedPanel& panel;
    Tool xdotool;
    int originX = 0;
    int originY = 0;
};

// Runs script on a second thread while the test's thread idles the panel
// (and runs the loops the script's presses start), then leaves nothing held.
// Returns what the script found wrong.
inline std::vector<std::string> drive(TrackedPanel& panel, const Driver::Tool& xdotool,
                                      const std::function<void(Driver&)>& script) {
    Driver driver(panel, xdotool);
    std::atomic<bool> done = false;
    std::thread thread([&] {
        script(driver);
        driver.run("mouseup 1 mousemove " + driver.at(TrackedPanel::width - 10, 10) + " keyup shift");
        panel.abandoned = true;
        done = true;
    });
    while (!done) {
        panel.idle();
    }
    thread.join();
    return driver.problems;
}

// The knob's press point: its centre.
constexpr int knobX = TrackedPanel::knobLeft + 20;
constexpr int knobY = TrackedPanel::knobTop + 20;
// Pixels dragged up, first plainly, then with Shift, the last point above the
// window.
constexpr int plainSteps[] = {6, 12, 18, 24};
constexpr int fineSteps[] = {27, 54, 81, 121};
constexpr float plainPixel = 1.0f / 64.0f;
constexpr float finePixel = 1.0f / 3240.0f;
// Pixels per step of a drag far out of the window.
constexpr int knobStride = 16;

// Presses the knob, drags it up, holds Shift, drags on past the window's top
// edge and releases there.
inline void dragKnob(Driver& d) {
    if (!d.pointAt(knobX, knobY) || !d.run("mousedown 1") ||
        !d.until("the knob's loop to run", [](const Record& r) { return !r.passes.empty(); })) {
        return;
    }
    for (int up : plainSteps) {
        if (!d.moveTo(knobX, knobY - up) ||
            !d.until("the knob to reach " + std::to_string(up) + " pixels up", [&](const Record& r) {
                return aboutEqual(r.passes.back().knob, TrackedPanel::knobStart + up * plainPixel);
            })) {
            return;
        }
    }
    if (!d.run("keydown shift") ||
        !d.until("a pass with Shift", [](const Record& r) { return r.passes.back().shift; })) {
        return;
    }
    const int fineFrom = knobY - plainSteps[3];
    const float fineBase = TrackedPanel::knobStart + plainSteps[3] * plainPixel;
    for (int up : fineSteps) {
        if (!d.moveTo(knobX, fineFrom - up) ||
            !d.until("the knob to reach " + std::to_string(up) + " pixels up with Shift",
                     [&](const Record& r) { return aboutEqual(r.passes.back().knob, fineBase + up * finePixel); })) {
            return;
        }
    }
    d.releaseEndsTheLoop();
}

inline void checkKnobDrag(const Record& r) {
    ASSERT_EQ(r.presses.size(), 1u);
    EXPECT_EQ(r.presses[0].at.x, knobX);
    EXPECT_EQ(r.presses[0].at.y, knobY);
    EXPECT_TRUE(r.presses[0].taken);
    ASSERT_FALSE(r.passes.empty());

    // Once at the start, then after every pass that changed the value.
    std::vector<Notice> expected = {{0, TagKnob, TrackedPanel::knobStart}};
    float before = TrackedPanel::knobStart;
    for (std::size_t i = 0; i < r.passes.size(); ++i) {
        if (r.passes[i].knob != before) {
            expected.push_back({static_cast<int>(i), TagKnob, r.passes[i].knob});
        }
        before = r.passes[i].knob;
    }
    EXPECT_EQ(r.notices, expected);

    // Shift went down once and stayed down to the release.
    std::size_t firstFine = 0;
    while (firstFine < r.passes.size() && !r.passes[firstFine].shift) {
        ++firstFine;
    }
    ASSERT_GT(firstFine, 0u);
    ASSERT_LT(firstFine, r.passes.size());
    for (std::size_t i = firstFine; i < r.passes.size(); ++i) {
        ASSERT_TRUE(r.passes[i].shift) << "pass " << i;
    }

    // Plainly, whole 1/64 steps, upwards only, as far as the pointer went.
    int last = 0;
    for (std::size_t i = 0; i < firstFine; ++i) {
        const int up = wholeSteps(r.passes[i].knob, TrackedPanel::knobStart, plainPixel);
        ASSERT_GE(up, last) << "pass " << i << ": " << r.passes[i].knob;
        ASSERT_LE(up, plainSteps[3]) << "pass " << i;
        last = up;
    }
    EXPECT_EQ(last, plainSteps[3]);

    // Shift re-anchors where it was pressed: no jump, then 1/3240 per pixel.
    const float fineBase = r.passes[firstFine - 1].knob;
    EXPECT_EQ(r.passes[firstFine].knob, fineBase);
    last = 0;
    for (std::size_t i = firstFine; i < r.passes.size(); ++i) {
        const int up = wholeSteps(r.passes[i].knob, fineBase, finePixel);
        ASSERT_GE(up, last) << "pass " << i << ": " << r.passes[i].knob;
        ASSERT_LE(up, fineSteps[3]) << "pass " << i;
        last = up;
    }
    EXPECT_EQ(last, fineSteps[3]);
    EXPECT_NEAR(r.passes.back().knob, fineBase + fineSteps[3] * finePixel, 1e-6);

    // Released above the window: the loop ended there and kept the value.
    EXPECT_TRUE(r.presses[0].ended);
    EXPECT_EQ(r.presses[0].after.knob, r.passes.back().knob);
}

// The knob's value with the pointer at window row y in a plain drag from its
// press point.
inline float plainKnobAt(int y) {
    return std::clamp(TrackedPanel::knobStart + static_cast<float>(knobY - y) * plainPixel, 0.0f, 1.0f);
}

// Presses the knob, drags it up out of the host's window to the screen's top
// row and back down past the press point, each step taken by the loop still
// running, and releases there.
inline void dragKnobToTheScreenTopAndBack(Driver& d) {
    if (!d.pointAt(knobX, knobY) || !d.run("mousedown 1") ||
        !d.until("the knob's loop to run", [](const Record& r) { return !r.passes.empty(); })) {
        return;
    }
    std::vector<int> rows;
    for (int y = knobY - knobStride; y > d.screenTop(); y -= knobStride) {
        rows.push_back(y);
    }
    const std::vector<int> up = rows;
    rows.push_back(d.screenTop());
    rows.insert(rows.end(), up.rbegin(), up.rend());
    rows.insert(rows.end(), {knobY, knobY + knobStride});
    for (int y : rows) {
        if (!d.moveTo(knobX, y) ||
            !d.until("the knob to follow the pointer to row " + std::to_string(y), [&](const Record& r) {
                return !r.presses.back().ended && aboutEqual(r.passes.back().knob, plainKnobAt(y));
            })) {
            return;
        }
    }
    d.releaseEndsTheLoop();
}

inline void checkKnobToTheScreenTopAndBack(const Record& r) {
    ASSERT_EQ(r.presses.size(), 1u);
    EXPECT_TRUE(r.presses[0].taken);
    EXPECT_TRUE(r.presses[0].ended);
    ASSERT_FALSE(r.passes.empty());
    // Up to the top end and down again, without a pass going the other way.
    std::size_t top = 0;
    while (top < r.passes.size() && r.passes[top].knob < 1.0f) {
        ++top;
    }
    ASSERT_LT(top, r.passes.size()) << "the knob never reached its top end";
    for (std::size_t i = 1; i < r.passes.size(); ++i) {
        if (i <= top) {
            EXPECT_GE(r.passes[i].knob, r.passes[i - 1].knob) << "pass " << i;
        } else {
            EXPECT_LE(r.passes[i].knob, r.passes[i - 1].knob) << "pass " << i;
        }
    }
    EXPECT_EQ(r.presses[0].after.knob, plainKnobAt(knobY + knobStride));
}

constexpr int buttonX = (TrackedPanel::buttonBounds.left + TrackedPanel::buttonBounds.right) / 2;
constexpr int buttonY = (TrackedPanel::buttonBounds.top + TrackedPanel::buttonBounds.bottom) / 2;
// Left of the window.
constexpr int outsideX = -20;

inline bool pressButton(Driver& d) {
    return d.pointAt(buttonX, buttonY) && d.run("mousedown 1") &&
           d.until("the button to look pressed",
                   [](const Record& r) { return !r.passes.empty() && r.passes.back().button == 1; });
}

inline bool moveButtonPointer(Driver& d, int x, float pressed) {
    return d.moveTo(x, buttonY) && d.until("the button's pressed state " + std::to_string(pressed),
                                           [&](const Record& r) { return r.passes.back().button == pressed; });
}

inline void clickButton(Driver& d) {
    if (pressButton(d)) {
        d.releaseEndsTheLoop();
    }
}

// Leaves the window with the button held, comes back, leaves again and
// releases outside.
inline void releaseButtonOutside(Driver& d) {
    if (pressButton(d) && moveButtonPointer(d, outsideX, 0) && moveButtonPointer(d, buttonX, 1) &&
        moveButtonPointer(d, outsideX, 0)) {
        d.releaseEndsTheLoop();
    }
}

inline void checkButtonPress(const Record& r) {
    ASSERT_EQ(r.presses.size(), 1u);
    EXPECT_TRUE(r.presses[0].taken);
    EXPECT_TRUE(r.presses[0].ended);
    EXPECT_EQ(r.presses[0].after.button, 0.0f);
    ASSERT_FALSE(r.passes.empty());
}

// The look of the button over the passes, each change once.
inline std::vector<float> buttonStates(const Record& r) {
    std::vector<float> states;
    for (const Pass& pass : r.passes) {
        if (states.empty() || states.back() != pass.button) {
            states.push_back(pass.button);
        }
    }
    return states;
}

inline void checkClick(const Record& r) {
    checkButtonPress(r);
    EXPECT_EQ(buttonStates(r), std::vector<float>{1.0f});
    // Once, after the loop, with the value back at 0.
    EXPECT_EQ(r.notices, (std::vector<Notice>{{static_cast<int>(r.passes.size()), TagButton, 0.0f}}));
}

inline void checkReleasedOutside(const Record& r) {
    checkButtonPress(r);
    EXPECT_EQ(buttonStates(r), (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(r.notices, std::vector<Notice>{});
}

constexpr int sliderX = TrackedPanel::sliderBounds.left + 60;
constexpr int sliderY = (TrackedPanel::sliderBounds.top + TrackedPanel::sliderBounds.bottom) / 2;
constexpr float sliderClicked = 60.0f / (TrackedPanel::sliderBounds.right - TrackedPanel::sliderBounds.left);

inline void clickSlider(Driver& d) {
    if (d.pointAt(sliderX, sliderY) && d.run("mousedown 1") &&
        d.until("the slider to jump to the pointer", [](const Record& r) {
            return !r.passes.empty() && aboutEqual(r.passes.back().slider, sliderClicked);
        })) {
        d.releaseEndsTheLoop();
    }
}

inline void checkSliderClick(const Record& r) {
    ASSERT_EQ(r.presses.size(), 1u);
    EXPECT_TRUE(r.presses[0].taken);
    EXPECT_TRUE(r.presses[0].ended);
    ASSERT_FALSE(r.passes.empty());
    // The bar jumps on the first pass and stays with the still pointer.
    for (std::size_t i = 0; i < r.passes.size(); ++i) {
        ASSERT_FALSE(r.passes[i].shift) << "pass " << i;
        ASSERT_NEAR(r.passes[i].slider, sliderClicked, 1e-6) << "pass " << i;
    }
    // The start, then the jump.
    EXPECT_EQ(r.notices,
              (std::vector<Notice>{{0, TagSlider, TrackedPanel::sliderStart}, {0, TagSlider, r.passes[0].slider}}));
    EXPECT_EQ(r.presses[0].after.slider, r.passes.back().slider);
}

} // namespace realinput
