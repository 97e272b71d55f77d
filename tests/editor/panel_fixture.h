// An editor opened on a headless window over the reference synthesizer, with
// gestures scripted one tracking pass per input state and the call log at
// hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/synth_editor.h"
#include "synth/reference_synth.h"
#include "widgets/control.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

// The reference synthesizer, except that a test may make a parameter report
// a step count of its choosing (0: no properties at all) and act when the
// editor lets it idle.
class SteppedSynth : public ReferenceSynth {
  public:
    using ReferenceSynth::ReferenceSynth;
    void synthIdle() override {
        ReferenceSynth::synthIdle();
        if (onIdle) {
            onIdle();
        }
    }
    std::function<void()> onIdle;
    bool readParameterProperties(int index, ParameterProperties* out) override {
        const auto chosen = steps.find(index);
        if (chosen == steps.end()) {
            return ReferenceSynth::readParameterProperties(index, out);
        }
        out->minimum = 0;
        out->maximum = chosen->second;
        return chosen->second != 0;
    }
    std::map<int, int> steps;
};

class PanelFixture : public testing::Test {
  protected:
    void SetUp() override {
        initHeadlessParent(parent, 800, 600);
        editor = new SynthEditor(&synth);
        ASSERT_TRUE(synth.openEditor(&parent));
        editor->idle();
        synth.clearCallLog();
    }
    void TearDown() override { delete editor; }

    HeadlessWindow* window() const { return parent.window; }

    // Input with the pointer at window client (x, y).
    HeadlessInput at(int x, int y, bool left) const {
        HeadlessInput in = {};
        in.keys.leftButton = left;
        in.cursorX = window()->rect.left + x;
        in.cursorY = window()->rect.top + y;
        return in;
    }

    // A press at the first point, then one tracking pass per later point
    // with the button held, then the release at the last point.
    void drag(const std::vector<PointPayload>& points) {
        std::vector<HeadlessInput> states;
        for (const PointPayload& p : points) {
            states.push_back(at(p.x, p.y, true));
        }
        states.push_back(at(points.back().x, points.back().y, false));
        window()->setInput(states.front());
        window()->setTimeline(states.data() + 1, static_cast<int>(states.size()) - 1);
        PointPayload pt = points.front();
        window()->inject(EvLeftDown, &pt);
    }
    void click(int x, int y) { drag({{x, y}}); }

    // The lines of the call log that start with prefix, in order.
    std::vector<std::string> logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : synth.callLog().lines()) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::string parameterName(int index) {
        char text[SynthTextSize] = {};
        synth.readParameterName(index, text);
        return text;
    }
    std::string parameterDisplay(int index) {
        char text[SynthTextSize] = {};
        synth.readParameterDisplay(index, text);
        return text;
    }

    // Opens the panel again, so that changed step counts are built in.
    void reopen() {
        synth.closeEditor();
        ASSERT_TRUE(synth.openEditor(&parent));
        editor->idle();
        synth.clearCallLog();
    }

    SteppedSynth synth{defaultSynthSettings()};
    HeadlessParent parent;
    SynthEditor* editor = nullptr;
};
