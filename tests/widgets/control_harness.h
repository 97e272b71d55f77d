// A root view on a headless window whose owner idles the way the editor's
// does (pump, one timeline step, repaint), a listener that records what it
// is told, and gestures scripted one tracking pass per input state.
#pragma once

#include <functional>
#include <vector>

#include "widgets/control.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

// Every notification with the value the control had at that moment.
class RecordingListener : public ControlListener {
  public:
    void valueChanged(ViewContext*, Control* control) override {
        values.push_back(control->getValue());
        if (onChange) {
            onChange(control);
        }
    }
    std::vector<float> values;
    std::function<void(Control*)> onChange;
};

struct Mods {
    bool shift = false;
    bool ctrl = false;
};

class PanelHarness : public ModalOwner {
  public:
    // The window sits away from the screen's corner, so client and screen
    // coordinates differ.
    static constexpr int screenLeft = 37;
    static constexpr int screenTop = 19;

    explicit PanelHarness(int width = 200, int height = 120) {
        initHeadlessParent(parent, 800, 600);
        const Rect bounds = {0, 0, width, height};
        root = new View(&bounds, &parent, this);
        window = parent.window;
        window->rect = {screenLeft, screenTop, screenLeft + width, screenTop + height};
    }
    ~PanelHarness() {
        if (root) {
            root->release();
        }
    }
    PanelHarness(const PanelHarness&) = delete;
    PanelHarness& operator=(const PanelHarness&) = delete;

    // As the editor does it: pump with the root held, sleep, let the
    // synthesizer idle (onIdle, which may close the panel) and repaint what
    // is still open. Time goes on as long as the window exists, so a loop
    // that failed to notice a close would still come to the gesture's end.
    void modalIdle() override {
        ++idles;
        if (View* held = root) {
            held->refCount += 1;
            window->pumpMessages(0);
            held->release();
        }
        if (HeadlessWindow* clock = parent.window) {
            clock->sleep(1.0f);
        }
        if (onIdle) {
            onIdle(idles);
        }
        if (root) {
            root->update();
        }
    }

    // Drops the editor's reference on the root, as closing the editor does.
    void close() {
        View* gone = root;
        root = nullptr;
        window = nullptr;
        gone->release();
    }

    // Input with the pointer at client (x, y).
    static HeadlessInput at(int x, int y, bool left, Mods mods = {}, bool right = false) {
        HeadlessInput in = {};
        in.keys.leftButton = left;
        in.keys.rightButton = right;
        in.keys.shift = mods.shift;
        in.keys.ctrl = mods.ctrl;
        in.cursorX = screenLeft + x;
        in.cursorY = screenTop + y;
        return in;
    }
    static HeadlessInput down(int x, int y, Mods mods = {}) { return at(x, y, true, mods); }
    static HeadlessInput up(int x, int y) { return at(x, y, false); }

    // A press at the first state's pointer, then one tracking pass per
    // state; the last state stays once the timeline runs out, so a gesture
    // ends with the button up. A right press when the first state has the
    // right button and not the left.
    void gesture(const std::vector<HeadlessInput>& states) {
        window->setInput(states.front());
        window->setTimeline(states.data() + 1, static_cast<int>(states.size()) - 1);
        const bool right = states.front().keys.rightButton && !states.front().keys.leftButton;
        PointPayload pt = {states.front().cursorX - screenLeft, states.front().cursorY - screenTop};
        window->inject(right ? EvRightDown : EvLeftDown, &pt);
    }

    // Repaints what is dirty, as the editor's idle does.
    void repaint() { root->update(); }
    // The screen as last drawn, top row first.
    std::vector<std::uint32_t> screen() {
        const int w = root->bounds.right;
        const int h = root->bounds.bottom;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        window->readScreen(pixels.data(), w, h);
        return pixels;
    }

    HeadlessParent parent;
    View* root = nullptr;
    HeadlessWindow* window = nullptr;
    int idles = 0;
    std::function<void(int idle)> onIdle;
};
