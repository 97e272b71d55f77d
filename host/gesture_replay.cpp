#include "gesture_replay.h"

#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

#include <cstdint>
#include <vector>

namespace {

HeadlessInput inputAt(const ScriptStep& step, const ScriptPass& pass, bool down,
                      const int screen[4]) {
    HeadlessInput input = {};
    input.keys.ctrl = pass.keys.ctrl;
    input.keys.shift = pass.keys.shift;
    input.keys.alt = pass.keys.alt;
    (step.rightButton ? input.keys.rightButton : input.keys.leftButton) = down;
    input.cursorX = screen[0] + pass.at.x;
    input.cursorY = screen[1] + pass.at.y;
    return input;
}

} // namespace

// One press and everything up to its release as a single timeline, because
// a control that takes the press only returns once it sees the button up.
// A tap has no timeline: its release is queued before the press is sent.
bool replayGesture(HeadlessParent& parent, const ScriptStep& step) {
    HeadlessWindow* window = parent.window;
    if (!window) {
        return false;
    }
    int screen[4] = {};
    window->getScreenRect(screen);
    std::vector<HeadlessInput> timeline;
    for (std::size_t i = 1; i < step.held.size(); ++i) {
        timeline.push_back(inputAt(step, step.held[i], true, screen));
    }
    const HeadlessInput released = inputAt(step, step.release, false, screen);
    timeline.push_back(released);

    PointPayload point = {step.at.x, step.at.y};
    if (step.tap) {
        // Both events are in before the control looks: the device says up,
        // and the release waits in the queue for the first idle.
        window->setInput(released);
        window->setTimeline(nullptr, 0);
        window->post(step.rightButton ? EvRightUp : EvLeftUp, &point);
    } else {
        window->setInput(inputAt(step, step.held.front(), true, screen));
        window->setTimeline(timeline.data(), static_cast<int>(timeline.size()));
    }
    const std::uint32_t code = step.doubleClick ? (step.rightButton ? EvRightDouble : EvLeftDouble)
                                                : (step.rightButton ? EvRightDown : EvLeftDown);
    window->inject(code, &point);

    // What the press did not consume is over: the button is up now. The
    // press may have closed the editor, and its window with it.
    if (HeadlessWindow* after = parent.window) {
        after->setTimeline(nullptr, 0);
        after->setInput(released);
    }
    return true;
}
