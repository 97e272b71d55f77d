// Real input from xdotool on the X display Wine draws on: what the binding
// samples follows a real press, move and release, as the mouse-tracking
// loops need.
#include "win32_fixture.h"

#include <vector>

namespace win32test {
namespace {

struct Win32Input : HostedWindow {
    void TearDown() override {
        // Leave nothing held for the next test.
        xdotool("mouseup 1 keyup shift");
        HostedWindow::TearDown();
    }

    // Pumps through the binding, as a tracking loop does, until the sampled
    // state satisfies done.
    bool sampleUntil(const std::function<bool()>& done) {
        const DWORD end = GetTickCount() + 3000;
        for (;;) {
            window->pumpMessages(0);
            window->updateKeyState();
            if (done()) {
                return true;
            }
            if (GetTickCount() > end) {
                return false;
            }
            window->sleep(5.0f);
        }
    }

    // The pointer as the X server has it, not as Wine reports it.
    bool serverPointer(int& x, int& y) {
        const std::string file = "/tmp/vorn-pointer-" + std::to_string(GetCurrentProcessId());
        if (!xdotool("getmouselocation > " + file)) {
            return false;
        }
        std::string windowsFile = "Z:" + file;
        for (char& c : windowsFile) {
            if (c == '/') {
                c = '\\';
            }
        }
        FILE* in = std::fopen(windowsFile.c_str(), "r");
        const bool read = in && std::fscanf(in, "x:%d y:%d", &x, &y) == 2;
        if (in) {
            std::fclose(in);
        }
        DeleteFileA(windowsFile.c_str());
        return read;
    }

    // Waits until the X server's pointer is at (x, y). Wine's own cursor
    // position is no proof: where Wine cannot confine the pointer it reports
    // the confined point for a while, though the real pointer never moved.
    ::testing::AssertionResult serverPointerAt(int x, int y) {
        int seenX = -1;
        int seenY = -1;
        if (sampleUntil([&] { return serverPointer(seenX, seenY) && seenX == x && seenY == y; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the X server's pointer is at " << seenX << ", " << seenY << ", not at " << x << ", " << y;
    }

    bool cursorAt(int x, int y) {
        return sampleUntil([&] {
            int cursor[2];
            window->getCursorPos(cursor);
            return cursor[0] == x && cursor[1] == y;
        });
    }
};

TEST_F(Win32Input, KeyStateAndCursorFollowARealDrag) {
    const POINT origin = childOrigin();
    ASSERT_TRUE(xdotool("mousemove " + at(origin.x + 20, origin.y + 30)));
    EXPECT_TRUE(cursorAt(origin.x + 20, origin.y + 30));

    ASSERT_TRUE(xdotool("mousedown 1"));
    EXPECT_TRUE(sampleUntil([&] { return window->keys.leftButton; }));
    EXPECT_FALSE(window->keys.rightButton);
    EXPECT_FALSE(window->keys.shift);

    ASSERT_TRUE(xdotool("keydown shift mousemove " + at(origin.x + 25, origin.y + 90)));
    EXPECT_TRUE(cursorAt(origin.x + 25, origin.y + 90));
    EXPECT_TRUE(sampleUntil([&] { return window->keys.shift && window->keys.leftButton; }));

    ASSERT_TRUE(xdotool("keyup shift mouseup 1"));
    EXPECT_TRUE(sampleUntil([&] { return !window->keys.leftButton && !window->keys.shift; }));

    const std::vector<LoggedEvent> presses = log.only(EvLeftDown);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], pointEvent(EvLeftDown, 20, 30));
}

TEST_F(Win32Input, SetCursorPutsItOnTheWindowsOriginAndLeavesItFree) {
    int screen[4];
    window->getScreenRect(screen);
    // Start away from the origin, so that only the call can bring it there.
    ASSERT_TRUE(xdotool("mousemove " + at(screen[0] + 30, screen[1] + 70)));
    ASSERT_TRUE(serverPointerAt(screen[0] + 30, screen[1] + 70));

    const int zero[2] = {0, 0};
    window->setCursorPos(zero);
    EXPECT_TRUE(serverPointerAt(screen[0], screen[1]));
    EXPECT_TRUE(cursorAt(screen[0], screen[1]));
    RECT clip = {};
    GetClipCursor(&clip);
    EXPECT_EQ(clip.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(clip.right - clip.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));

    // Free: a real move takes it off the pixel it was confined to.
    ASSERT_TRUE(xdotool("mousemove " + at(screen[0] + 50, screen[1] + 40)));
    EXPECT_TRUE(serverPointerAt(screen[0] + 50, screen[1] + 40));
    EXPECT_TRUE(cursorAt(screen[0] + 50, screen[1] + 40));
}

TEST_F(Win32Input, RealDoubleClicksWithTheFallback) {
    const POINT origin = childOrigin();
    ASSERT_TRUE(xdotool("mousemove " + at(origin.x + 20, origin.y + 30)));
    ASSERT_TRUE(cursorAt(origin.x + 20, origin.y + 30));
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
            ASSERT_TRUE(pumpUntil([&] { return log.only(c.up).size() == 2; }));
            std::vector<LoggedEvent> expected = {pointEvent(c.down, 20, 30), pointEvent(c.up, 20, 30),
                                                 pointEvent(c.twice, 20, 30)};
            if (answer == 0) {
                expected.push_back(pointEvent(c.down, 20, 30));
            }
            expected.push_back(pointEvent(c.up, 20, 30));
            EXPECT_EQ(log.input(), expected) << "button " << c.button << " answer " << answer;
        }
    }
}

TEST_F(Win32Input, RealWheelNotchesAreWholeSteps) {
    const POINT origin = childOrigin();
    ASSERT_TRUE(xdotool("mousemove " + at(origin.x + 20, origin.y + 30)));
    ASSERT_TRUE(cursorAt(origin.x + 20, origin.y + 30));
    SetForegroundWindow(host);
    SetFocus(ms32->hwnd);
    ASSERT_TRUE(xdotool("click 4 click 5"));
    ASSERT_TRUE(pumpUntil([&] { return log.only(EvWheel).size() == 2; }));
    EXPECT_EQ(log.only(EvWheel), (std::vector<LoggedEvent>{wheelEvent(1.0f), wheelEvent(-1.0f)}));
}

// Counts the auto-repeated key presses the system queues for the thread.
int repeatsSeen = 0;
LRESULT CALLBACK countRepeats(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_KEYDOWN &&
        (message->lParam & (LPARAM(1) << 30))) {
        ++repeatsSeen;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Win32Input, RealHeldKeyIsReportedDownOnce) {
    const POINT origin = childOrigin();
    ASSERT_TRUE(xdotool("mousemove " + at(origin.x + 10, origin.y + 10)));
    ASSERT_TRUE(cursorAt(origin.x + 10, origin.y + 10));
    SetForegroundWindow(host);
    SetFocus(ms32->hwnd);
    repeatsSeen = 0;
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, countRepeats, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(xdotool("keydown a"));
    // Held until the system has repeated it.
    EXPECT_TRUE(pumpUntil([] { return repeatsSeen >= 2; }));
    ASSERT_TRUE(xdotool("keyup a"));
    EXPECT_TRUE(pumpUntil([&] { return !log.only(EvKeyUp).empty(); }));
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(log.input(), (std::vector<LoggedEvent>{valueEvent(EvKeyDown, 'A'), valueEvent(EvKeyUp, 'A')}));
}

} // namespace
} // namespace win32test
