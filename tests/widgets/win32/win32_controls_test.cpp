// The controls under real input from xdotool, in the Win32 binding's window
// inside a host window under Wine: the buttons and Shift come from
// GetAsyncKeyState on every pass, so a loop ends only when Wine has seen the
// release, wherever the pointer is.
#include "win32/win32_fixture.h"

#include "../real_input_panel.h"

namespace {

using realinput::TrackedPanel;

struct Win32Controls : ::testing::Test {
    std::unique_ptr<TrackedPanel> panel;

    void SetUp() override {
        HWND host = win32test::hostWindow();
        ASSERT_NE(host, nullptr);
        // Wine passes the keys on to the foreground window's X window only.
        SetForegroundWindow(host);
        panel = std::make_unique<TrackedPanel>(host);
        ASSERT_NE(panel->root->window, nullptr);
        ASSERT_TRUE(panel->root->window->created);
    }

    void TearDown() override {
        panel.reset();
        win32test::drainMessages();
    }

    std::vector<std::string> drive(const std::function<void(realinput::Driver&)>& script) {
        return realinput::drive(*panel, win32test::xdotool, script);
    }
};

const std::vector<std::string> noProblems;

TEST_F(Win32Controls, KnobFollowsAPlainThenFineDragReleasedAboveTheWindow) {
    EXPECT_EQ(drive(realinput::dragKnob), noProblems);
    realinput::checkKnobDrag(panel->copy());
}

TEST_F(Win32Controls, PushButtonClickNotifiesOnce) {
    EXPECT_EQ(drive(realinput::clickButton), noProblems);
    realinput::checkClick(panel->copy());
}

TEST_F(Win32Controls, PushButtonReleasedOutsideNotifiesNothing) {
    EXPECT_EQ(drive(realinput::releaseButtonOutside), noProblems);
    realinput::checkReleasedOutside(panel->copy());
}

TEST_F(Win32Controls, SliderJumpsToTheClick) {
    EXPECT_EQ(drive(realinput::clickSlider), noProblems);
    realinput::checkSliderClick(panel->copy());
}

} // namespace
