// X events on the module's own connection become the numbered events; here
// they are caused by the host's connection or sent by it as another client.
#include "x11_fixture.h"

#include <vector>

namespace x11test {
namespace {

using Events = std::vector<LoggedEvent>;

// The builders fill in only what the tests need and leave the rest zero. Times are server
// milliseconds picked by the test, so rules about time are checked without really waiting. Host
// and module use separate connections, so an event sent on one is not there at once on the other,
// and the tests pump until the log shows it.
struct X11Events : HostedWindow {
    XEvent buttonPress(unsigned int button, int x, int y, Time time) {
        XEvent event = {};
        event.xbutton.type = ButtonPress;
        event.xbutton.button = button;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.time = time;
        event.xbutton.same_screen = True;
        return event;
    }
    // Presses and releases share one structure, so the type alone tells them apart. The code is a
    // hardware keycode, which the module has to translate itself.
    XEvent key(int type, unsigned int keycode, Time time) {
        XEvent event = {};
        event.xkey.type = type;
        event.xkey.keycode = keycode;
        event.xkey.time = time;
        event.xkey.same_screen = True;
        return event;
    }
};

TEST_F(X11Events, ChildWindowSitsAtTheParentsOrigin) {
    EXPECT_TRUE(x11->isChild);
    XWindow root;
    XWindow parent;
    XWindow* children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(hostDisplay, x11->window, &root, &parent, &children, &count));
    // Xlib allocates the list and leaves the pointer null when there are no children.
    if (children) {
        XFree(children);
    }
    EXPECT_EQ(parent, host);
    int screen[4];
    window->getScreenRect(screen);
    EXPECT_EQ(std::vector<int>(screen, screen + 4),
              (std::vector<int>{HostX, HostY, HostX + ChildWidth, HostY + ChildHeight}));
    NativeHandle* native = window->getNativeHandle();
    EXPECT_EQ(native->kind, NativeX11);
    EXPECT_EQ(native->instance, x11->display);
    // The handle's window field is a pointer, while X names windows by number, so the number is
    // compared after a cast.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(native->window), x11->window);
}

// The Windows default: same button, at most 500 ms and 4 pixels apart.
TEST_F(X11Events, DoubleClickRuleAndFallback) {
    // dx, dy and dt place the second press relative to a first one at (10, 10).
    struct Case {
        unsigned int button;
        int dx;
        int dy;
        Time dt;
        int answer;
        Events expected;
    };
    // Both limits are inclusive: 500 ms with an offset of (4, -4) is still a double click,
    // reported at (14, 6), while 5 pixels or 501 ms gives a plain press. As on Windows, answer 0
    // lets the press follow the double click and answer 1 stops it.
    const Case cases[] = {
        {Button1, 0, 0, 100, 0, {pointEvent(EvLeftDouble, 10, 10), pointEvent(EvLeftDown, 10, 10)}},
        {Button1, 4, -4, 500, 1, {pointEvent(EvLeftDouble, 14, 6)}},
        {Button2, 1, 1, 10, 0, {pointEvent(EvMiddleDouble, 11, 11), pointEvent(EvMiddleDown, 11, 11)}},
        {Button3, 0, 2, 10, 0, {pointEvent(EvRightDouble, 10, 12), pointEvent(EvRightDown, 10, 12)}},
        {Button3, 0, 2, 10, 1, {pointEvent(EvRightDouble, 10, 12)}},
        {Button1, 5, 0, 10, 0, {pointEvent(EvLeftDown, 15, 10)}},
        {Button1, 0, 0, 501, 0, {pointEvent(EvLeftDown, 10, 10)}},
    };
    Time time = 100000;
    for (const Case& c : cases) {
        // Keeps the cases apart. The first case ends at 110100 and the next begins at 120000, far
        // beyond 500 ms, so its first press cannot pair with the one before.
        time += 10000;
        sendToChild(buttonPress(c.button, 10, 10, time), ButtonPressMask);
        ASSERT_TRUE(pumpUntil([&] { return !log.events.empty(); }));
        // The first press is only preparation and is dropped from the log before the second is
        // sent.
        log.events.clear();
        log.answer = c.answer;
        sendToChild(buttonPress(c.button, 10 + c.dx, 10 + c.dy, time + c.dt), ButtonPressMask);
        ASSERT_TRUE(pumpUntil([&] { return !log.events.empty(); }));
        EXPECT_EQ(log.events, c.expected)
            << "button " << c.button << " dx " << c.dx << " dt " << c.dt << " answer " << c.answer;
        log.events.clear();
    }
}

// The third press comes only 100 ms after the second, but the double click has used up the pair,
// so it counts as a first press again.
TEST_F(X11Events, ThirdPressStartsANewPair) {
    for (Time t : {1000, 1100, 1200}) {
        sendToChild(buttonPress(Button1, 10, 10, t), ButtonPressMask);
    }
    // With answer 0 the double click would be followed by a press of its own, and the log could
    // not show so plainly what the third press became.
    log.answer = 1;
    ASSERT_TRUE(pumpUntil([&] { return log.events.size() >= 3; }));
    EXPECT_EQ(log.events, (Events{pointEvent(EvLeftDown, 10, 10), pointEvent(EvLeftDouble, 10, 10),
                                  pointEvent(EvLeftDown, 10, 10)}));
}

TEST_F(X11Events, RepeatedKeyPressesAreReportedOnce) {
    // Keycodes depend on the keyboard mapping, so the server's own is looked up. The event carries
    // 'A' although the keysym is the small letter.
    const unsigned int keycode = XKeysymToKeycode(hostDisplay, XK_a);
    for (int time : {10, 50, 90}) {
        sendToChild(key(KeyPress, keycode, time), KeyPressMask);
    }
    sendToChild(key(KeyRelease, keycode, 130), KeyReleaseMask);
    ASSERT_TRUE(pumpUntil([&] { return !log.only(EvKeyUp).empty(); }));
    EXPECT_EQ(log.input(), (Events{valueEvent(EvKeyDown, 'A'), valueEvent(EvKeyUp, 'A')}));
}

// As a server without detectable auto-repeat reports a held key.
TEST_F(X11Events, RepeatPairsAreReportedOnceWithoutDetectableRepeat) {
    // The setting belongs to a single client connection, so it has to be changed on the module's,
    // not the host's.
    XkbSetDetectableAutoRepeat(x11->display, False, nullptr);
    const unsigned int keycode = XKeysymToKeycode(hostDisplay, XK_a);
    sendToChild(key(KeyPress, keycode, 10), KeyPressMask);
    sendToChild(key(KeyRelease, keycode, 50), KeyReleaseMask);
    // Same time as the release before it, which marks the two as one auto-repeat, and both are
    // swallowed. The release at 90 has no such partner and is reported.
    sendToChild(key(KeyPress, keycode, 50), KeyPressMask);
    sendToChild(key(KeyRelease, keycode, 90), KeyReleaseMask);
    ASSERT_TRUE(pumpUntil([&] { return !log.only(EvKeyUp).empty(); }));
    EXPECT_EQ(log.input(), (Events{valueEvent(EvKeyDown, 'A'), valueEvent(EvKeyUp, 'A')}));
    // A release on its own is a release.
    sendToChild(key(KeyPress, keycode, 200), KeyPressMask);
    sendToChild(key(KeyRelease, keycode, 300), KeyReleaseMask);
    ASSERT_TRUE(pumpUntil([&] { return log.only(EvKeyUp).size() == 2; }));
}

TEST_F(X11Events, ExposureBecomesPaintAndEmptyOnesAreDropped) {
    XEvent empty = {};
    empty.xexpose.type = Expose;
    empty.xexpose.x = 3;
    empty.xexpose.width = 0;
    empty.xexpose.height = 5;
    // Sent ahead of the real exposure on the same connection, so if it were passed on it would be
    // in the log by the time the wait ends.
    sendToChild(empty, ExposureMask);
    // The last argument asks the server for an Expose event. Its position (10, 20) and size 20 by
    // 20 become the edges 10, 20, 30, 40.
    XClearArea(hostDisplay, x11->window, 10, 20, 20, 20, True);
    XSync(hostDisplay, False);
    ASSERT_TRUE(pumpUntil([&] { return !log.only(EvPaint).empty(); }));
    EXPECT_EQ(log.only(EvPaint), Events{rectEvent(10, 20, 30, 40)});
}

TEST_F(X11Events, PumpTakesOnlyTheSelectedEvents) {
    XClearArea(hostDisplay, x11->window, 0, 0, 5, 5, True);
    sendToChild(key(KeyPress, XKeysymToKeycode(hostDisplay, XK_b), 10), KeyPressMask);
    // The wait itself may pump only key presses; taking everything would consume the exposure that
    // must stay behind.
    ASSERT_TRUE(waitUntil([&] {
        x11->pumpMessages(EvKeyDown);
        return !log.events.empty();
    }));
    EXPECT_EQ(log.events, Events{valueEvent(EvKeyDown, 'B')});
    // One pump is enough: the exposure was requested before the key was sent, so it had already
    // arrived when the key was seen.
    EXPECT_EQ(x11->pumpMessages(EvPaint), 0);
    EXPECT_EQ(log.only(EvPaint), Events{rectEvent(0, 0, 5, 5)});
}

TEST_F(X11Events, EmptyQueuePumpsNothing) {
    drainOwnEvents();
    log.events.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(window->pumpMessages(0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_TRUE(log.events.empty());
}

TEST_F(X11Events, ResizeIsReported) {
    // Resized from the host's connection, so the module learns of it only through the event.
    XResizeWindow(hostDisplay, x11->window, 120, 80);
    XSync(hostDisplay, False);
    ASSERT_TRUE(pumpUntil([&] { return !log.only(EvResize).empty(); }));
    EXPECT_EQ(log.only(EvResize), (Events{{EvResize, {120, 80, 0, 0}, 0.0f}}));
}

TEST_F(X11Events, RectIsAppliedAndCentredInTheParent) {
    window->rect = {30, 40, 30 + ChildWidth, 40 + ChildHeight};
    window->applyRect();
    int screen[4];
    ASSERT_TRUE(waitUntil([&] {
        window->getScreenRect(screen);
        return screen[0] == HostX + 30;
    }));
    EXPECT_EQ(screen[1], HostY + 40);
    window->center();
    // Read straight after center(), with no wait, so the new position must already be visible to
    // the module here.
    window->getScreenRect(screen);
    EXPECT_EQ(screen[0], HostX + (HostWidth - ChildWidth) / 2);
    EXPECT_EQ(screen[1], HostY + (HostHeight - ChildHeight) / 2);
    EXPECT_EQ(screen[2] - screen[0], ChildWidth);
}

TEST_F(X11Events, DestroyIsReportedWhileTheObjectIsIntact) {
    // The x11 pointer dangles after this; only the log may still be read.
    window.reset();
    EXPECT_EQ(log.only(EvDestroy).size(), 1u);
    EXPECT_TRUE(log.destroyedWhileIntact);
}

TEST_F(X11Events, ParentGoingFirstLeavesASafeObject) {
    // The server destroys the child along with its parent, and the module finds out only when it
    // pumps the notification.
    XDestroyWindow(hostDisplay, host);
    host = 0;
    XSync(hostDisplay, False);
    ASSERT_TRUE(pumpUntil([&] { return !log.only(EvDestroy).empty(); }));
    EXPECT_FALSE(x11->created);
    // Must send nothing for the lost window: a request naming it would raise BadWindow, and Xlib's
    // default error handler ends the program.
    window->applyRect();
    window.reset();
    EXPECT_EQ(log.only(EvDestroy).size(), 1u);
}

TEST(X11TopLevel, CloseRequestMarksItClosed) {
    EventLog log;
    std::unique_ptr<Window> window(createPlatformWindow(nullptr, "top", &log, 50, 40, EventLog::handle));
    auto* x11 = dynamic_cast<X11Window*>(window.get());
    ASSERT_NE(x11, nullptr);
    ASSERT_TRUE(x11->created);
    EXPECT_FALSE(x11->isChild);
    Display* other = XOpenDisplay(nullptr);
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = x11->window;
    // Atoms are shared by the whole server, so those interned on this connection match the
    // module's.
    close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    // With an empty event mask the server delivers the event to the client that created the
    // window, as a window manager's close request is.
    XSendEvent(other, x11->window, False, NoEventMask, &close);
    XSync(other, False);
    EXPECT_TRUE(waitUntil([&] {
        window->pumpOwnEvents();
        return !window->isOpen;
    }));
    // The request only marks the window closed. It still exists and can be moved: on a screen 1024
    // wide it would land at (1024 - 50) / 2 = 487.
    window->center();
    int screen[4];
    window->getScreenRect(screen);
    EXPECT_EQ(screen[0], (DisplayWidth(other, DefaultScreen(other)) - 50) / 2);
    XCloseDisplay(other);
}

} // namespace
} // namespace x11test
