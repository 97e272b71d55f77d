// Window messages as the system delivers them become the numbered events.
#include "win32_fixture.h"

#include <vector>

namespace win32test {
namespace {

using Events = std::vector<LoggedEvent>;

// Each test gets a fresh child window in the shared host, with the queue drained and the log
// cleared by SetUp. Messages go in two ways: post() queues them, so nothing is logged until
// pumpMessages() runs, while SendMessageA calls the window procedure at once and returns its
// result. The handler's answer is set through log.answer.
struct Win32Events : HostedWindow {};

TEST_F(Win32Events, ChildWindowSitsAtTheParentsOrigin) {
    EXPECT_TRUE(ms32->isChild);
    EXPECT_EQ(GetParent(ms32->hwnd), host);
    // Only the upper word is compared, since the lower sixteen bits of a style belong to the
    // window class.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(ms32->hwnd, GWL_STYLE)) & 0xFFFF0000u, 0x52000000u);
    char className[32] = {};
    GetClassNameA(ms32->hwnd, className, sizeof className);
    EXPECT_STREQ(className, "ktwndms32");
    RECT client = {};
    GetClientRect(ms32->hwnd, &client);
    EXPECT_EQ(client.right, ChildWidth);
    EXPECT_EQ(client.bottom, ChildHeight);
    POINT hostOrigin = {0, 0};
    ClientToScreen(host, &hostOrigin);
    int screen[4];
    window->getScreenRect(screen);
    EXPECT_EQ(screen[0], hostOrigin.x);
    EXPECT_EQ(screen[1], hostOrigin.y);
    EXPECT_EQ(screen[2] - screen[0], ChildWidth);
    NativeHandle* native = window->getNativeHandle();
    EXPECT_EQ(native->window, ms32->hwnd);
    EXPECT_EQ(native->instance, ms32->instance);
    EXPECT_EQ(native->kind, NativeWin32);
}

TEST_F(Win32Events, HeldKeyIsReportedDownOnceAndUpOnce) {
    // Repeats carry bit 30, the key was already down.
    post(WM_KEYDOWN, 'A', 0x001E0001);
    post(WM_KEYDOWN, 'A', 0x401E0001);
    post(WM_KEYDOWN, 'A', 0x401E0001);
    // A release carries bit 31 as well as bit 30, as the system sets them for a key going up.
    post(WM_KEYUP, 'A', 0xC01E0001);
    EXPECT_EQ(window->pumpMessages(0), 0);
    EXPECT_EQ(log.input(), (Events{valueEvent(EvKeyDown, 'A'), valueEvent(EvKeyUp, 'A')}));
}

// The handler's answer decides whether a press follows. With 0 the left button logs EvLeftDouble
// and then EvLeftDown, both at (12, 34); with 1 the double click counts as taken and stands alone.
TEST_F(Win32Events, DoubleClickNotTakenIsFollowedByThePress) {
    struct Case {
        UINT message;
        std::uint32_t twice;
        std::uint32_t press;
    };
    for (const Case& c :
         {Case{WM_LBUTTONDBLCLK, EvLeftDouble, EvLeftDown}, Case{WM_MBUTTONDBLCLK, EvMiddleDouble, EvMiddleDown},
          Case{WM_RBUTTONDBLCLK, EvRightDouble, EvRightDown}}) {
        for (int answer : {0, 1}) {
            log.events.clear();
            log.answer = answer;
            post(c.message, 0, MAKELPARAM(12, 34));
            window->pumpMessages(0);
            Events expected = {pointEvent(c.twice, 12, 34)};
            if (answer == 0) {
                expected.push_back(pointEvent(c.press, 12, 34));
            }
            EXPECT_EQ(log.input(), expected) << "message " << c.message << " answer " << answer;
        }
    }
}

TEST_F(Win32Events, ButtonsAndMovesCarryTheirPosition) {
    struct Case {
        UINT message;
        std::uint32_t code;
    };
    for (const Case& c :
         {Case{WM_LBUTTONDOWN, EvLeftDown}, Case{WM_LBUTTONUP, EvLeftUp}, Case{WM_MBUTTONDOWN, EvMiddleDown},
          Case{WM_MBUTTONUP, EvMiddleUp}, Case{WM_RBUTTONDOWN, EvRightDown}, Case{WM_RBUTTONUP, EvRightUp},
          Case{WM_MOUSEMOVE, EvMouseMove}}) {
        log.events.clear();
        // Sent rather than posted, so the window procedure's own result can be checked as well as
        // the event.
        EXPECT_EQ(SendMessageA(ms32->hwnd, c.message, 0, MAKELPARAM(7, 9)), 0);
        EXPECT_EQ(log.events, Events{pointEvent(c.code, 7, 9)}) << c.message;
    }
}

// A message packs each coordinate into 16 bits, and the event reports them unsigned: -3 arrives as
// 65533, -1 as 65535 and -20 as 65516. Reading them as signed values would change what handlers
// receive.
TEST_F(Win32Events, PositionsLeftOfOrAboveTheWindowReadNear65535) {
    post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, -1));
    post(WM_LBUTTONUP, 0, MAKELPARAM(5, -20));
    window->pumpMessages(0);
    EXPECT_EQ(log.only(EvMouseMove), Events{pointEvent(EvMouseMove, 65533, 65535)});
    EXPECT_EQ(log.only(EvLeftUp), Events{pointEvent(EvLeftUp, 5, 65516)});
}

// One notch is 120, so 240 gives 2.0 and -120 gives -1.0. A delta of 60 is expected as 0.5,
// neither rounded nor held back until a full notch has gathered.
TEST_F(Win32Events, WheelNotchesBecomeWholeSteps) {
    for (short delta : {120, -120, 240, -240, 60}) {
        log.events.clear();
        // The delta travels in the upper word of wParam, where -120 becomes 0xFF88, so the binding
        // has to read that word as signed.
        post(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        window->pumpMessages(0);
        EXPECT_EQ(log.events, Events{wheelEvent(static_cast<float>(delta / 120.0))}) << delta;
    }
}

// The release is posted before the press, so a pump that merely took the oldest message would log
// 'B' first.
TEST_F(Win32Events, PumpTakesOnlyTheSelectedMessages) {
    post(WM_KEYUP, 'B', 0xC0300001);
    post(WM_KEYDOWN, 'C', 0x002E0001);
    EXPECT_EQ(window->pumpMessages(EvKeyDown), 0);
    EXPECT_EQ(log.input(), Events{valueEvent(EvKeyDown, 'C')});
    MSG waiting;
    // Peeked without removal: this shows the release was left in the queue, and keeps it there for
    // the next pump.
    EXPECT_TRUE(PeekMessageA(&waiting, ms32->hwnd, WM_KEYUP, WM_KEYUP, PM_NOREMOVE));
    EXPECT_EQ(window->pumpMessages(EvKeyUp), 0);
    // The log was not cleared in between, so it shows the order of pumping, not of posting.
    EXPECT_EQ(log.input(), (Events{valueEvent(EvKeyDown, 'C'), valueEvent(EvKeyUp, 'B')}));
}

TEST_F(Win32Events, EmptyQueuePumpsNothing) {
    drainMessages();
    const auto start = GetTickCount();
    EXPECT_EQ(window->pumpMessages(0), 0);
    // The limit shows that the pump returns instead of waiting for a message. The unsigned
    // difference stays right even if the tick count wraps.
    EXPECT_LT(GetTickCount() - start, 50u);
    EXPECT_TRUE(window->isOpen);
}

// The exit code becomes the pump's return value, in place of the 0 that the other tests get, and
// the window is marked closed.
TEST_F(Win32Events, QuitMessageEndsThePumpWithItsCode) {
    PostQuitMessage(7);
    EXPECT_EQ(window->pumpMessages(0), 7);
    EXPECT_FALSE(window->isOpen);
}

TEST_F(Win32Events, PaintSendsTheUpdateRectangleOnlyWhenThereIsOne) {
    // Empties the update region, so that the WM_PAINT sent next has nothing to report.
    ValidateRect(ms32->hwnd, nullptr);
    SendMessageA(ms32->hwnd, WM_PAINT, 0, 0);
    EXPECT_TRUE(log.only(EvPaint).empty());
    const RECT area{10, 20, 30, 40};
    InvalidateRect(ms32->hwnd, &area, FALSE);
    EXPECT_EQ(window->pumpMessages(EvPaint), 0);
    EXPECT_EQ(log.only(EvPaint), Events{rectEvent(10, 20, 30, 40)});
    RECT left = {};
    // Handling the paint must also validate the area. The system goes on producing WM_PAINT while
    // an update region remains, so a pump that empties the queue would not come to an end.
    EXPECT_FALSE(GetUpdateRect(ms32->hwnd, &left, FALSE));
}

TEST_F(Win32Events, ResizeIsReportedAndRepaintsTheWhole) {
    // SWP_NOMOVE makes the two zeros meaningless; only the size changes. Going from 200 by 150 to
    // 120 by 80 uncovers no new pixels, so the full paint expected below has to come from the
    // resize itself.
    SetWindowPos(ms32->hwnd, nullptr, 0, 0, 120, 80, SWP_NOZORDER | SWP_NOMOVE);
    window->pumpMessages(0);
    EXPECT_EQ(log.only(EvResize), (Events{{EvResize, {120, 80, 0, 0}, 0.0f}}));
    EXPECT_EQ(log.only(EvPaint), Events{rectEvent(0, 0, 120, 80)});
}

TEST_F(Win32Events, KeyAndMouseMessagesAreTakenWithoutAHandler) {
    // With nobody to ask, the messages must still return 0, including the double click, whose next
    // step otherwise depends on the answer.
    window->handler = nullptr;
    EXPECT_EQ(SendMessageA(ms32->hwnd, WM_KEYDOWN, 'A', 1), 0);
    EXPECT_EQ(SendMessageA(ms32->hwnd, WM_LBUTTONDBLCLK, 0, 0), 0);
    EXPECT_EQ(SendMessageA(ms32->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 0);
}

TEST_F(Win32Events, CentresInTheParent) {
    window->center();
    RECT hostArea = {};
    // The host is a popup without a frame, so its outer size is also its client size: the child is
    // expected at (500 - 200) / 2 = 150 across and (400 - 150) / 2 = 125 down.
    GetWindowRect(host, &hostArea);
    RECT childArea = {};
    GetWindowRect(ms32->hwnd, &childArea);
    POINT hostOrigin = {0, 0};
    ClientToScreen(host, &hostOrigin);
    // The offset is computed from the parent's outer size and applied inside
    // its client area.
    EXPECT_EQ(childArea.left - hostOrigin.x, (hostArea.right - hostArea.left - ChildWidth) / 2);
    EXPECT_EQ(childArea.top - hostOrigin.y, (hostArea.bottom - hostArea.top - ChildHeight) / 2);
    EXPECT_EQ(childArea.right - childArea.left, ChildWidth);
}

TEST_F(Win32Events, DestroyIsReportedWhileTheObjectIsIntact) {
    // From here ms32 points to a deleted object, so only the log, which belongs to the fixture,
    // may be read. The second reset in TearDown finds an empty pointer and does nothing.
    window.reset();
    EXPECT_EQ(log.only(EvDestroy).size(), 1u);
    EXPECT_TRUE(log.destroyedWhileIntact);
}

TEST_F(Win32Events, ParentGoingFirstLeavesASafeObject) {
    // Destroying a window takes its children along, so the child gets its destroy message while
    // its C++ object still exists. The next test is not harmed: hostWindow() sees that its handle
    // is no longer a window and creates another.
    DestroyWindow(host);
    host = nullptr;
    EXPECT_EQ(log.only(EvDestroy).size(), 1u);
    EXPECT_FALSE(ms32->created);
    window.reset();
    // Still one: deleting the object must not report the destruction again.
    EXPECT_EQ(log.only(EvDestroy).size(), 1u);
}

// One top-level window serves the suite: Wine without a window manager takes
// seconds to take each one down.
struct TopLevel : ::testing::Test {
    // Static like the window, which keeps reporting to this log from one test to the next and
    // during its deletion.
    static EventLog log;
    static Window* window;
    static KTWND::MS32* ms32;

    static void SetUpTestSuite() {
        window = createPlatformWindow(nullptr, "top", &log, ChildWidth, ChildHeight, EventLog::handle);
        ms32 = dynamic_cast<KTWND::MS32*>(window);
    }
    static void TearDownTestSuite() {
        delete window;
        drainMessages();
    }
    void SetUp() override {
        ASSERT_NE(ms32, nullptr);
        ASSERT_TRUE(ms32->created);
        // Draining comes before clearing, because the messages it dispatches may add events of
        // their own. The answer is reset too, since a test may leave it at 1.
        drainMessages();
        log.events.clear();
        log.answer = 0;
    }
};
EventLog TopLevel::log;
Window* TopLevel::window = nullptr;
KTWND::MS32* TopLevel::ms32 = nullptr;

TEST_F(TopLevel, FrameIsAddedAroundTheClientSize) {
    EXPECT_FALSE(ms32->isChild);
    // The system adds clip-siblings to every top-level window.
    const auto style = static_cast<DWORD>(GetWindowLongA(ms32->hwnd, GWL_STYLE));
    EXPECT_EQ(style & ~DWORD(WS_CLIPSIBLINGS) & 0xFFFF0000u, 0x12C80000u);
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The rectangle gives the outer top-left corner but the client size; applyRect() adds the
    // frame. With a 3-pixel frame and a 19-pixel caption, 200 by 150 would become 206 by 175 at
    // (30, 40).
    window->rect = {30, 40, 30 + ChildWidth, 40 + ChildHeight};
    window->applyRect();
    RECT outer = {};
    GetWindowRect(ms32->hwnd, &outer);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(outer.right - outer.left, ChildWidth + 2 * frameX);
    EXPECT_EQ(outer.bottom - outer.top, ChildHeight + 2 * frameY + caption);
    int screen[4];
    window->getScreenRect(screen);
    EXPECT_EQ(screen[0], outer.left + frameX);
    EXPECT_EQ(screen[1], outer.top + frameY + caption);
    EXPECT_EQ(screen[2], outer.right + frameX);
    EXPECT_EQ(screen[3], outer.bottom + frameY + caption);
}

TEST_F(TopLevel, CentresOnTheScreen) {
    window->center();
    int screen[4];
    window->getScreenRect(screen);
    RECT outer = {};
    GetWindowRect(ms32->hwnd, &outer);
    // This equals the outer width, because getScreenRect() shifts both edges by the same amount.
    const int width = screen[2] - screen[0];
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(outer.right - outer.left, width);
}

TEST_F(TopLevel, ActivationReportsTheLowBitAndMayBeTaken) {
    struct Case {
        WPARAM state;
        int value;
    };
    // WA_CLICKACTIVE is 2, so its low bit is 0 and a click activation reports the same value as a
    // deactivation.
    for (const Case& c : {Case{WA_ACTIVE, 1}, Case{WA_CLICKACTIVE, 0}, Case{WA_INACTIVE, 0}}) {
        log.events.clear();
        log.answer = 1;
        EXPECT_EQ(SendMessageA(ms32->hwnd, WM_ACTIVATE, c.state, 0), 0);
        EXPECT_EQ(log.only(EvActivate), Events{valueEvent(EvActivate, c.value)}) << c.state;
    }
}

TEST_F(TopLevel, OtherSystemCommandsLeaveItOpen) {
    SendMessageA(ms32->hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(window->isOpen);
    EXPECT_TRUE(ms32->created);
}

// Not part of the TopLevel suite, because closing destroys the window that the suite shares; each
// case creates its own.
TEST(TopLevelClose, CloseRequestsMarkTheWindowClosed) {
    struct Case {
        UINT message;
        WPARAM command;
    };
    for (const Case& c : {Case{WM_SYSCOMMAND, SC_CLOSE}, Case{WM_CLOSE, 0}}) {
        EventLog log;
        // Declared after the log so that it is destroyed first, as the window still reports to the
        // log while it goes.
        std::unique_ptr<Window> window(createPlatformWindow(nullptr, "top", &log, 50, 40, EventLog::handle));
        auto* ms32 = dynamic_cast<KTWND::MS32*>(window.get());
        ASSERT_NE(ms32, nullptr);
        SendMessageA(ms32->hwnd, c.message, c.command, 0);
        EXPECT_FALSE(window->isOpen) << c.message;
        // The default processing destroys the window on close; the object
        // lives on inert, and its end destroys nothing more.
        EXPECT_FALSE(ms32->created);
        window.reset();
        EXPECT_EQ(log.only(EvDestroy).size(), 1u);
        drainMessages();
    }
}

} // namespace
} // namespace win32test
