#include "step_driver.h"

#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long a step may take to show its result; a real run needs well under
// a second.
constexpr std::chrono::seconds stepDeadline(10);

int differingPixels(const Frame& a, const Frame& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    }
    return count;
}

} // namespace

StepDriver::StepDriver(Host& host, CountingSynth& synth, RealWindow& window, int width, int height)
    : host(host), synth(synth), window(window), width(width), height(height),
      shown(static_cast<std::size_t>(width) * height) {}

bool StepDriver::run(const std::vector<ScriptStep>& steps, const std::vector<Frame>& frames) {
    if (!until("the editor's window to appear", [&] { return window.find(); })) {
        return false;
    }
    window.origin(originX, originY);
    int screenWidth = 0;
    int screenHeight = 0;
    window.screenSize(screenWidth, screenHeight);
    if (originX < 0 || originY < 0 || originX + width > screenWidth || originY + height > screenHeight) {
        return fail("the editor's window at " + std::to_string(originX) + ", " + std::to_string(originY) +
                    " is not wholly on the screen");
    }
    // Away from the window, so that nothing under the pointer reacts
    // before the script moves it.
    if (!movePointer(screenWidth - 1, screenHeight - 1) || !shows(frames[0], "the opened panel")) {
        return false;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string where = "line " + std::to_string(steps[i].line);
        if (!perform(steps[i], where) || !shows(frames[i + 1], "the picture after " + where)) {
            return false;
        }
    }
    return true;
}

bool StepDriver::perform(const ScriptStep& step, const std::string& where) {
    switch (step.action) {
    case ActMove:
        return moveTo(step.at) && settle();
    case ActGesture:
        return gesture(step, where);
    case ActWait: {
        const long from = host.idles;
        return until(std::to_string(step.number) + " idles", [&] { return host.idles >= from + step.number; });
    }
    case ActAutomate:
        return host.call([&] { synth.automateParameter(step.number, step.value); }, stepDeadline) ||
               fail(where + ": the host did not automate in time");
    case ActProgram:
        return host.call([&] { synth.hostSelectProgram(step.number); }, stepDeadline) ||
               fail(where + ": the host did not select the program in time");
    default:
        return fail(where + ": a real window replays moves, left-button gestures without "
                            "keys, waits, automation and program changes only");
    }
}

// The press, each pass it is held and the release, each sent once the
// editor has taken the one before: a pass of the tracking loop has seen
// it, or, for a press nothing takes, two idles have gone by.
bool StepDriver::gesture(const ScriptStep& step, const std::string& where) {
    if (step.tap) {
        return tap(step);
    }
    auto keyed = [](const ScriptPass& pass) { return pass.keys.ctrl || pass.keys.shift || pass.keys.alt; };
    bool anyKeys = keyed(step.release);
    for (const ScriptPass& pass : step.held) {
        anyKeys = anyKeys || keyed(pass);
    }
    if (step.doubleClick || step.rightButton || anyKeys) {
        return fail(where + ": a real window replays left-button gestures without keys only");
    }

    if (!moveTo(step.held.front().at)) {
        return false;
    }
    const long idlesBefore = host.idles;
    const long passesBefore = synth.passes;
    if (!tool("mousedown 1") ||
        !until("the press to be taken", [&] { return synth.passes > passesBefore || host.idles >= idlesBefore + 2; })) {
        return false;
    }
    // Inside a tracking loop no idle completes; one that does means the
    // loop is over (or never began).
    const long idlesInLoop = host.idles;
    auto nextPass = [&] {
        const long target = synth.passes + 1;
        return until("a pass of the tracking loop", [&] { return synth.passes >= target || host.idles > idlesInLoop; });
    };
    ScriptPoint at = step.held.front().at;
    for (std::size_t i = 1; i < step.held.size(); ++i) {
        const ScriptPoint next = step.held[i].at;
        if ((next.x != at.x || next.y != at.y) && !moveTo(next)) {
            return false;
        }
        at = next;
        if (!nextPass()) {
            return false;
        }
    }
    if ((step.release.at.x != at.x || step.release.at.y != at.y) && !moveTo(step.release.at)) {
        return false;
    }
    return tool("mouseup 1") && settle();
}

// A tap is what a touchpad sends: press and release at once, with xdotool's
// click, the keys held around it. Nothing waits between the two.
bool StepDriver::tap(const ScriptStep& step) {
    const ScriptKeys& keys = step.held.front().keys;
    std::string held;
    if (keys.ctrl) {
        held += " ctrl";
    }
    if (keys.shift) {
        held += " shift";
    }
    if (keys.alt) {
        held += " alt";
    }
    const std::string click = std::string("click ") + (step.rightButton ? "3" : "1");
    const std::string sent = held.empty() ? click : "keydown" + held + " " + click + " keyup" + held;
    return moveTo(step.at) && tool(sent) && settle();
}

// Two idles after now: the second began after the input had been sent
// and ends only after any loop the input started.
bool StepDriver::settle() {
    const long from = host.idles;
    return until("the editor to idle", [&] { return host.idles >= from + 2; });
}

bool StepDriver::moveTo(ScriptPoint at) {
    return movePointer(originX + at.x, originY + at.y);
}

// xdotool's moves reach the server as queued input, so this waits until
// the server has the pointer there.
bool StepDriver::movePointer(int x, int y) {
    if (!tool("mousemove " + std::to_string(x) + " " + std::to_string(y))) {
        return false;
    }
    return until("the pointer at " + std::to_string(x) + ", " + std::to_string(y), [&] {
        int seenX = -1;
        int seenY = -1;
        window.pointer(seenX, seenY);
        return seenX == x && seenY == y;
    });
}

// Waits until the window shows frame, then for one more idle, so that
// whatever brought the picture is over before the next step.
bool StepDriver::shows(const Frame& frame, const std::string& what) {
    const Clock::time_point end = Clock::now() + stepDeadline;
    int differing = -1;
    for (;;) {
        if (window.read(shown.data(), width, height)) {
            differing = differingPixels(shown, frame);
            if (differing == 0) {
                break;
            }
        }
        if (Clock::now() > end) {
            expected = &frame;
            return fail(
                "the window did not show " + what + " within " + std::to_string(stepDeadline.count()) + " s: " +
                (differing < 0 ? std::string("it could not be read") : std::to_string(differing) + " pixels differ"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const long from = host.idles;
    return until("an idle after the picture", [&] { return host.idles > from; });
}

bool StepDriver::until(const std::string& what, const std::function<bool()>& done) {
    const Clock::time_point end = Clock::now() + stepDeadline;
    while (!done()) {
        if (Clock::now() > end) {
            return fail("waited " + std::to_string(stepDeadline.count()) + " s in vain for " + what);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool StepDriver::tool(const std::string& arguments) {
    return xdotool(arguments) || fail("xdotool " + arguments + " failed");
}

bool StepDriver::fail(const std::string& what) {
    if (problem.empty()) {
        problem = what;
    }
    return false;
}
