// A host window on the test's own X connection with the module's child window
// inside, for tests of the X11 binding on the project's Xvfb display.
#pragma once

// Before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "window/platform_window.h"
#include "window/x11/x11_window.h"

#include "event_log.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace x11test {

constexpr int HostX = 60;
constexpr int HostY = 50;
constexpr int HostWidth = 500;
constexpr int HostHeight = 400;
constexpr int ChildWidth = 200;
constexpr int ChildHeight = 150;

inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs xdotool on the display of the test (set by the wrapper script).
inline bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

inline std::string at(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

inline void* asParent(XWindow window) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

// The host's window: an override-redirect top-level, shown and raised, so that
// no window manager is needed to place it.
inline XWindow createHostWindow(Display* display) {
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x404040;
    const XWindow host =
        XCreateWindow(display, DefaultRootWindow(display), HostX, HostY, HostWidth, HostHeight, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, host);
    XSync(display, False);
    return host;
}

struct HostedWindow : ::testing::Test {
    // The host's side: its own connection, as a real host has.
    Display* hostDisplay = nullptr;
    XWindow host = 0;
    EventLog log;
    std::unique_ptr<Window> window;
    X11Window* x11 = nullptr;

    void SetUp() override {
        hostDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(hostDisplay, nullptr) << "no X display";
        host = createHostWindow(hostDisplay);
        window.reset(createPlatformWindow(asParent(host), "editor", &log, ChildWidth, ChildHeight, EventLog::handle));
        x11 = dynamic_cast<X11Window*>(window.get());
        ASSERT_NE(x11, nullptr);
        ASSERT_TRUE(x11->created) << x11->failure;
        // Shown once the first exposure arrives.
        ASSERT_TRUE(pumpUntil([&] { return !log.only(EvPaint).empty(); }));
        log.events.clear();
    }

    void TearDown() override {
        window.reset();
        if (hostDisplay) {
            if (host) {
                XDestroyWindow(hostDisplay, host);
            }
            XCloseDisplay(hostDisplay);
        }
    }

    // Pumps the module's window, as the editor's idle does, until done().
    bool pumpUntil(const std::function<bool()>& done, int milliseconds = 3000) {
        return waitUntil(
            [&] {
                window->pumpOwnEvents();
                return done();
            },
            milliseconds);
    }

    // Handles every event the server has sent the module's window so far;
    // the round trip makes sure they have all arrived.
    void drainOwnEvents() {
        XSync(x11->display, False);
        window->pumpOwnEvents();
    }

    // Where the child's top-left pixel is on the screen.
    void childOrigin(int& x, int& y) {
        XWindow child;
        XTranslateCoordinates(hostDisplay, x11->window, DefaultRootWindow(hostDisplay), 0, 0, &x, &y, &child);
    }

    // The pointer as the server has it.
    void pointer(int& x, int& y) {
        XWindow root;
        XWindow child;
        int windowX;
        int windowY;
        unsigned int mask;
        XQueryPointer(hostDisplay, DefaultRootWindow(hostDisplay), &root, &child, &x, &y, &windowX, &windowY, &mask);
    }

    // Waits until the server's pointer is at (x, y): xdotool's moves are
    // queued as input, which the server may handle after xdotool has gone.
    ::testing::AssertionResult pointerAt(int x, int y) {
        int seenX = -1;
        int seenY = -1;
        if (waitUntil([&] {
                pointer(seenX, seenY);
                return seenX == x && seenY == y;
            })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the pointer is at " << seenX << ", " << seenY << ", not at " << x << ", " << y;
    }

    // Sends a synthetic event to the child, as another client may.
    void sendToChild(XEvent event, long mask) {
        event.xany.window = x11->window;
        XSendEvent(hostDisplay, x11->window, False, mask, &event);
        XSync(hostDisplay, False);
    }
};

} // namespace x11test
