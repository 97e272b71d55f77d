// A script's gesture as the control that takes the press sees it: the key
// and button state its tracking loop samples on each pass, through the
// module's headless window.
#include <gtest/gtest.h>

#include "gesture_replay.h"
#include "script.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> seen;

std::string describe(Window* window) {
    int cursor[2] = {};
    window->getCursorPos(cursor);
    int screen[4] = {};
    window->getScreenRect(screen);
    const KeyState& keys = window->keys;
    return std::to_string(cursor[0] - screen[0]) + "," + std::to_string(cursor[1] - screen[1]) +
           (keys.leftButton ? " left" : "") + (keys.rightButton ? " right" : "") + (keys.ctrl ? " ctrl" : "") +
           (keys.shift ? " shift" : "") + (keys.alt ? " alt" : "");
}

// What a knob or a slider does with a press: sample, and pass after pass
// until the button is up, idling as the editor does (pump, then sleep).
// Events that arrive outside a press are written down as such.
int trackingControl(Window* window, std::uint32_t code, void*) {
    if (code == EvLeftUp || code == EvRightUp) {
        seen.push_back(code == EvLeftUp ? "left up" : "right up");
        return 0;
    }
    if (code != EvLeftDown && code != EvRightDown) {
        return 0;
    }
    for (;;) {
        window->updateKeyState();
        seen.push_back(describe(window));
        if (!window->keys.leftButton && !window->keys.rightButton) {
            return 1;
        }
        window->pumpMessages(0);
        window->sleep(1.0f);
    }
}

std::vector<std::string> replay(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(parseScript(script, steps, error)) << error;
    HeadlessParent parent;
    initHeadlessParent(parent, 300, 200);
    HeadlessWindow window(&parent, "editor", nullptr, 100, 80, trackingControl);
    // Away from the origin, so that client and screen coordinates differ.
    window.center();
    seen.clear();
    for (const ScriptStep& step : steps) {
        EXPECT_TRUE(replayGesture(parent, step));
    }
    // The host's next idle delivers whatever is still queued.
    window.pumpMessages(0);
    return seen;
}

TEST(GestureReplay, KeysPressedAndReleasedInTheMiddleOfADragReachTheirPasses) {
    const std::vector<std::string> expected = {
        "10,20 left ctrl", "11,20 left ctrl", "12,20 left shift", "12,20 left shift", "13,20 left", "13,20",
    };
    EXPECT_EQ(replay("press 10 20 ctrl\n"
                     "drag 11 20\n"
                     "keys shift\n"
                     "drag 12 20\n"
                     "hold 1\n"
                     "keys\n"
                     "release 13 20\n"),
              expected);
}

TEST(GestureReplay, TheReleasePassCarriesTheKeysHeldLast) {
    const std::vector<std::string> expected = {"5,6 right", "5,6 right alt", "5,6 shift"};
    EXPECT_EQ(replay("press 5 6 right\n"
                     "keys alt\n"
                     "hold 1\n"
                     "keys shift\n"
                     "release\n"),
              expected);
}

TEST(GestureReplay, AClickIsOnePassDownAndOneUp) {
    const std::vector<std::string> expected = {"7,8 left shift", "7,8 shift"};
    EXPECT_EQ(replay("click 7 8 shift\n"), expected);
}

// The device says the button is up from the start; the window still shows
// the press to the first pass, and the release arrives with the first idle.
TEST(GestureReplay, ATapIsOnePassAtThePressAndEndsWithItsRelease) {
    const std::vector<std::string> expected = {"7,8 left ctrl", "left up", "7,8 ctrl"};
    EXPECT_EQ(replay("tap 7 8 ctrl\n"), expected);
}

// Only a left press is held: the right button's own state ends the loop at
// once, and its release comes with the next idle.
TEST(GestureReplay, ARightTapIsSeenUpAtOnce) {
    const std::vector<std::string> expected = {"3,4", "right up"};
    EXPECT_EQ(replay("tap 3 4 right\n"), expected);
}

TEST(GestureReplay, NothingIsReplayedWithoutAWindow) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parseScript("click 1 1\n", steps, error));
    HeadlessParent parent;
    initHeadlessParent(parent, 300, 200);
    EXPECT_FALSE(replayGesture(parent, steps[0]));
}

} // namespace
