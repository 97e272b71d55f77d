// The controls under real input from xdotool, in the X11 binding's window
// inside a host window on the project's Xvfb display: the key state and the
// cursor come from the server (XQueryPointer) on every pass.
#include "x11/x11_fixture.h"

#include "../real_input_panel.h"

namespace {

using realinput::TrackedPanel;

struct X11Controls : ::testing::Test {
    Display* hostDisplay = nullptr;
    XWindow host = 0;
    std::unique_ptr<TrackedPanel> panel;

    void SetUp() override {
        hostDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(hostDisplay, nullptr) << "no X display";
        host = x11test::createHostWindow(hostDisplay);
        panel = std::make_unique<TrackedPanel>(x11test::asParent(host));
        ASSERT_NE(panel->root->window, nullptr);
        ASSERT_TRUE(panel->root->window->created);
    }

    void TearDown() override {
        panel.reset();
        if (hostDisplay) {
            if (host) {
                XDestroyWindow(hostDisplay, host);
            }
            XCloseDisplay(hostDisplay);
        }
    }

    std::vector<std::string> drive(const std::function<void(realinput::Driver&)>& script) {
        return realinput::drive(*panel, x11test::xdotool, script);
    }
};

const std::vector<std::string> noProblems;

TEST_F(X11Controls, KnobFollowsAPlainThenFineDragReleasedAboveTheWindow) {
    EXPECT_EQ(drive(realinput::dragKnob), noProblems);
    realinput::checkKnobDrag(panel->copy());
}

// The pointer leaves the host's window, which the module does not own, and
// comes back with the button held throughout.
TEST_F(X11Controls, KnobFollowsADragToTheScreenTopAndBack) {
    EXPECT_EQ(drive(realinput::dragKnobToTheScreenTopAndBack), noProblems);
    realinput::checkKnobToTheScreenTopAndBack(panel->copy());
}

TEST_F(X11Controls, PushButtonClickNotifiesOnce) {
    EXPECT_EQ(drive(realinput::clickButton), noProblems);
    realinput::checkClick(panel->copy());
}

TEST_F(X11Controls, PushButtonReleasedOutsideNotifiesNothing) {
    EXPECT_EQ(drive(realinput::releaseButtonOutside), noProblems);
    realinput::checkReleasedOutside(panel->copy());
}

TEST_F(X11Controls, SliderJumpsToTheClick) {
    EXPECT_EQ(drive(realinput::clickSlider), noProblems);
    realinput::checkSliderClick(panel->copy());
}

} // namespace
