// A host window with the module's child window inside, for tests of the
// Win32 binding in real windows (under Wine on the project's X display).
#pragma once

#include "window/platform_window.h"
#include "window/win32/ktwnd_ms32.h"

#include "event_log.h"
#include "win32/wine_xdotool.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace win32test {

// Apart from where the X11 tests put their window, should both run at once.
constexpr int ParentX = 720;
constexpr int ParentY = 560;
constexpr int ParentWidth = 500;
constexpr int ParentHeight = 400;
constexpr int ChildWidth = 200;
constexpr int ChildHeight = 150;

// One host window for the whole program: Wine without a window manager
// takes seconds to take a shown top-level window down again.
inline HWND hostWindow() {
    static HWND host = nullptr;
    if (host && IsWindow(host)) {
        return host;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = "vorntesthost";
    RegisterClassA(&windowClass);
    host = CreateWindowExA(WS_EX_TOPMOST, "vorntesthost", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, ParentX,
                           ParentY, ParentWidth, ParentHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(host);
    return host;
}

// Pumps the thread's messages until done() holds or the time is up.
inline bool pumpUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Sleep(5);
    }
}

inline void drainMessages() {
    pumpUntil([] { return true; }, 0);
}

// Waits for xdotool to finish; its own exit status is not asked for here.
inline bool xdotool(const std::string& arguments) {
    return runXdotoolUnderWine(arguments) != -1;
}

inline std::string at(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

struct HostedWindow : ::testing::Test {
    HWND host = nullptr;
    EventLog log;
    std::unique_ptr<Window> window;
    KTWND::MS32* ms32 = nullptr;

    void SetUp() override {
        host = hostWindow();
        ASSERT_NE(host, nullptr);
        window.reset(createPlatformWindow(host, "editor", &log, ChildWidth, ChildHeight, EventLog::handle));
        ms32 = dynamic_cast<KTWND::MS32*>(window.get());
        ASSERT_NE(ms32, nullptr);
        ASSERT_TRUE(ms32->created);
        drainMessages();
        log.events.clear();
    }

    void TearDown() override {
        window.reset();
        drainMessages();
    }

    void post(UINT message, WPARAM wParam, LPARAM lParam) {
        ASSERT_TRUE(PostMessageA(ms32->hwnd, message, wParam, lParam));
    }

    // The child's top-left pixel on the screen.
    POINT childOrigin() const {
        POINT origin = {0, 0};
        ClientToScreen(ms32->hwnd, &origin);
        return origin;
    }
};

} // namespace win32test
