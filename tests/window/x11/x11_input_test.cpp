// Real input from xdotool: clicks, double clicks, the wheel, held keys, and
// the button, modifier and cursor state a mouse-tracking loop samples.
#include "x11_fixture.h"

#include <X11/keysym.h>

#include <vector>

namespace x11test {
namespace {

using Events = std::vector<LoggedEvent>;

// Real input goes through xdotool and the X server, and the tests compare what comes out in the
// event log or in the polled key and cursor state. SetUp parks the pointer at (20, 30) inside the
// child and empties the log, so events carry that point until a test moves the pointer. Input
// arrives asynchronously, so tests pump until a condition holds before they compare the whole log.
struct X11Input : HostedWindow {
    int originX = 0;
    int originY = 0;

    void SetUp() override {
        HostedWindow::SetUp();
        // A failed ASSERT leaves only the base SetUp, so without this check childOrigin could run
        // with x11 still null.
        if (HasFatalFailure()) {
            return;
        }
        childOrigin(originX, originY);
        ASSERT_TRUE(xdotool("mousemove " + at(originX + 20, originY + 30)));
        // Has to come before the drain: once the server has moved the pointer, the round trip
        // collects the resulting motion event, which could otherwise land in the log after it is
        // cleared.
        ASSERT_TRUE(pointerAt(originX + 20, originY + 30));
        // The tests see only what they cause.
        drainOwnEvents();
        log.events.clear();
    }

    void TearDown() override {
        // Held buttons and keys are state of the server, not of the window, so a test that stopped
        // halfway would pass them on to the next one.
        xdotool("mouseup 1 keyup shift");
        HostedWindow::TearDown();
    }

    // Samples through the binding, as a tracking loop does.
    bool sampleUntil(const std::function<bool()>& done) {
        // Own events are pumped first and the key state is refreshed after them, so done() sees a
        // fresh sample on every turn.
        return pumpUntil([&] {
            window->updateKeyState();
            return done();
        });
    }
    bool cursorAt(int x, int y) {
        // The comparison is in screen coordinates, which is why callers add the child's origin or
        // a corner from getScreenRect.
        return sampleUntil([&] {
            int cursor[2];
            window->getCursorPos(cursor);
            return cursor[0] == x && cursor[1] == y;
        });
    }
};

TEST_F(X11Input, ClicksAndDoubleClicksWithTheFallback) {
    struct Case {
        int button;
        std::uint32_t down;
        std::uint32_t up;
        std::uint32_t twice;
    };
    const Case cases[] = {{1, EvLeftDown, EvLeftUp, EvLeftDouble},
                          {2, EvMiddleDown, EvMiddleUp, EvMiddleDouble},
                          {3, EvRightDown, EvRightUp, EvRightDouble}};
    // The button changes from one pair to the next, so each pair starts
    // afresh without waiting out the double-click time.
    for (int answer : {0, 1}) {
        for (const Case& c : cases) {
            log.events.clear();
            log.answer = answer;
            ASSERT_TRUE(xdotool("click --repeat 2 --delay 60 " + std::to_string(c.button)));
            // The second release is the last event of the sequence, so the log is complete once it
            // is there.
            ASSERT_TRUE(pumpUntil([&] { return log.only(c.up).size() == 2; }));
            Events expected = {pointEvent(c.down, 20, 30), pointEvent(c.up, 20, 30), pointEvent(c.twice, 20, 30)};
            // With answer 0 the second press gives the double click and then a plain press: down,
            // up, double, down, up. With answer 1 the plain press is left out and four events
            // remain.
            if (answer == 0) {
                expected.push_back(pointEvent(c.down, 20, 30));
            }
            expected.push_back(pointEvent(c.up, 20, 30));
            EXPECT_EQ(log.input(), expected) << "button " << c.button << " answer " << answer;
        }
    }
}

TEST_F(X11Input, WheelNotchesAreWholeSteps) {
    // X reports the wheel as buttons 4 (up) and 5 (down), so the clicks 4, 5, 4, 4 become +1, -1,
    // +1, +1 with no button events among them.
    ASSERT_TRUE(xdotool("click 4 click 5 click --repeat 2 --delay 10 4"));
    ASSERT_TRUE(pumpUntil([&] { return log.only(EvWheel).size() == 4; }));
    EXPECT_EQ(log.input(), (Events{wheelEvent(1.0f), wheelEvent(-1.0f), wheelEvent(1.0f), wheelEvent(1.0f)}));
}

TEST_F(X11Input, DragLeftOfTheWindowReadsNear65535) {
    // The press makes the server grab the pointer for the child, so motion outside still reaches
    // it. Three pixels left of the edge is x = -3, which reads as 65536 - 3 = 65533 in 16 bits.
    ASSERT_TRUE(xdotool("mousedown 1 mousemove " + at(originX - 3, originY + 30)));
    ASSERT_TRUE(pumpUntil([&] {
        const Events moves = log.only(EvMouseMove);
        return !moves.empty() && moves.back().a[0] > 60000;
    }));
    EXPECT_EQ(log.only(EvMouseMove).back(), pointEvent(EvMouseMove, 65533, 30));
    ASSERT_TRUE(xdotool("mouseup 1"));
    ASSERT_TRUE(pumpUntil([&] { return !log.only(EvLeftUp).empty(); }));
    EXPECT_EQ(log.only(EvLeftUp), Events{pointEvent(EvLeftUp, 65533, 30)});
}

TEST_F(X11Input, KeyStateAndCursorFollowARealDrag) {
    ASSERT_TRUE(xdotool("mousedown 1"));
    EXPECT_TRUE(sampleUntil([&] { return window->keys.leftButton; }));
    EXPECT_FALSE(window->keys.rightButton);
    EXPECT_FALSE(window->keys.shift);
    ASSERT_TRUE(xdotool("keydown shift mousemove " + at(originX + 25, originY + 90)));
    EXPECT_TRUE(cursorAt(originX + 25, originY + 90));
    EXPECT_TRUE(sampleUntil([&] { return window->keys.shift && window->keys.leftButton; }));
    ASSERT_TRUE(xdotool("keyup shift mouseup 1"));
    EXPECT_TRUE(sampleUntil([&] { return !window->keys.leftButton && !window->keys.shift; }));
    // Sampling pumps events too, so the press is in the log by now, and holding the button through
    // the move has added no second one.
    EXPECT_EQ(log.only(EvLeftDown), Events{pointEvent(EvLeftDown, 20, 30)});
}

TEST_F(X11Input, SetCursorPutsItOnTheWindowsOriginAndLeavesItFree) {
    const int zero[2] = {0, 0};
    // The position is relative to the window, so (0, 0) lands on the corner that getScreenRect
    // gives.
    window->setCursorPos(zero);
    int screen[4];
    window->getScreenRect(screen);
    EXPECT_TRUE(pointerAt(screen[0], screen[1]));
    ASSERT_TRUE(xdotool("mousemove " + at(screen[0] + 50, screen[1] + 40)));
    EXPECT_TRUE(pointerAt(screen[0] + 50, screen[1] + 40));
    EXPECT_TRUE(cursorAt(screen[0] + 50, screen[1] + 40));
}

// The host's connection watches the same window's keys, so the test knows
// when the server has repeated the held key.
TEST_F(X11Input, RealHeldKeyIsReportedDownOnce) {
    // Key events are selected per client, so listening here takes none away from the module's own
    // connection.
    XSelectInput(hostDisplay, x11->window, KeyPressMask | KeyReleaseMask);
    Bool supported = False;
    XkbSetDetectableAutoRepeat(hostDisplay, True, &supported);
    XSync(hostDisplay, False);
    // The server repeats only after a delay; ask for a short one.
    unsigned int delay = 0;
    unsigned int interval = 0;
    // The repeat rate belongs to the whole server, so the old values are read first and put back
    // after the key is released.
    XkbGetAutoRepeatRate(hostDisplay, XkbUseCoreKbd, &delay, &interval);
    XAutoRepeatOn(hostDisplay);
    XkbSetAutoRepeatRate(hostDisplay, XkbUseCoreKbd, 100, 30);
    XSync(hostDisplay, False);
    ASSERT_TRUE(xdotool("keydown a"));
    int pressesSeen = 0;
    EXPECT_TRUE(pumpUntil([&] {
        while (XPending(hostDisplay)) {
            XEvent event;
            XNextEvent(hostDisplay, &event);
            pressesSeen += event.type == KeyPress;
        }
        // Three presses are the first one and two repeats, at roughly 0, 100 and 130 ms with the
        // rate set above.
        return pressesSeen >= 3;
    }));
    ASSERT_TRUE(xdotool("keyup a"));
    XkbSetAutoRepeatRate(hostDisplay, XkbUseCoreKbd, delay, interval);
    XSync(hostDisplay, False);
    EXPECT_TRUE(pumpUntil([&] { return !log.only(EvKeyUp).empty(); }));
    EXPECT_EQ(log.input(), (Events{valueEvent(EvKeyDown, 'A'), valueEvent(EvKeyUp, 'A')}));
}

} // namespace
} // namespace x11test
