// The driving thread of a real-window run: works the editor's window with
// xdotool one script step at a time and, after each, waits until the window
// shows the picture the headless window showed after that step. Every wait
// has a deadline; the first thing that does not come in time ends the run.
#pragma once

#include "real_host.h"
#include "real_window.h"
#include "script.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A screen's pixels, rows top first; only the low three bytes count.
using Frame = std::vector<std::uint32_t>;

class StepDriver {
  public:
    StepDriver(Host& host, CountingSynth& synth, RealWindow& window, int width, int height);

    // frames[0] is the opened panel, frames[i + 1] the screen after steps[i].
    bool run(const std::vector<ScriptStep>& steps, const std::vector<Frame>& frames);

    // The window's picture as last read.
    const Frame& lastShown() const { return shown; }
    // The picture that did not come, or null.
    const Frame* missed() const { return expected; }
    const std::string& failure() const { return problem; }

  private:
    bool perform(const ScriptStep& step, const std::string& where);
    bool gesture(const ScriptStep& step, const std::string& where);
    bool tap(const ScriptStep& step);
    bool settle();
    bool moveTo(ScriptPoint at);
    bool movePointer(int x, int y);
    bool shows(const Frame& frame, const std::string& what);
    bool until(const std::string& what, const std::function<bool()>& done);
    bool tool(const std::string& arguments);
    bool fail(const std::string& what);

    Host& host;
    CountingSynth& synth;
    RealWindow& window;
    int width;
    int height;
    int originX = 0;
    int originY = 0;
    Frame shown;
    const Frame* expected = nullptr;
    std::string problem;
};
