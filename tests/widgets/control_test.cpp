// The control base: values, the change rule, hover tracking and the input it
// samples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "control_harness.h"
#include "probe_view.h"

namespace {

// NaN compares unequal to everything, itself included, so the checks below go through sameValue()
// or std::isnan() rather than a plain comparison.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The caller owns the control and must release() it. It has no listener, so setValue() can be
// tested without one.
Control* plainControl(int steps) {
    const Rect r = {0, 0, 10, 10};
    return new Control(&r, nullptr, 0, steps);
}

// Treats two NaNs as equal, which == does not, so that NaN rows can share a table with ordinary
// values.
bool sameValue(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(Control, StartsAtZeroWithNoPreviousValue) {
    Control* c = plainControl(1);
    EXPECT_EQ(c->getValue(), 0.0f);
    // -1 lies outside the 0 to 1 range of a stepped control, so it cannot be mistaken for a value
    // that such a control once held.
    EXPECT_EQ(c->previousValue, -1.0f);
    EXPECT_EQ(c->defaultValue, 0.0f);
    EXPECT_FALSE(c->hovered);
    EXPECT_FALSE(c->hoverTracking);
    EXPECT_EQ(c->listener, nullptr);
    c->release();
}

TEST(Control, SetValueSnapsAndClampsByItsSteps) {
    struct ValueCase {
        int steps;
        float in;
        float out;
    };
    // 0 steps leaves the value alone, 1 only clamps it to 0..1, and n from 2 up also snaps it to
    // the nearest multiple of 1 / (n - 1). With 5 steps, 0.38 * 4 = 1.52 rounds to 2, giving 0.5.
    // A tie goes up: with 4 steps, 0.5 * 3 = 1.5 gives 2 / 3.
    const ValueCase cases[] = {
        {0, 1.7f, 1.7f},  {0, 3.0f, 3.0f},     {0, -5.25f, -5.25f}, {1, 1.7f, 1.0f},    {1, -0.5f, 0.0f},
        {1, 0.3f, 0.3f},  {3, -0.2f, 0.0f},    {3, 0.74f, 0.5f},    {3, 0.76f, 1.0f},   {5, 0.3f, 0.25f},
        {5, 0.38f, 0.5f}, {5, 1.3f, 1.0f},     {5, -0.12f, 0.0f},   {5, -0.13f, 0.0f},  {2, 0.49f, 0.0f},
        {2, 0.5f, 1.0f},  {4, 0.5f, 2.0f / 3}, {11, 0.349f, 0.3f},  {11, 0.351f, 0.4f}, {0, nan, nan},
        {1, nan, nan},    {5, nan, nan},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps " << c.steps << ", value " << c.in);
        Control* control = plainControl(c.steps);
        control->value = 0.625f; // a value no step count below could reach
        control->dirty = false;
        control->setValue(c.in);
        EXPECT_TRUE(sameValue(control->getValue(), c.out)) << control->getValue();
        EXPECT_EQ(control->previousValue, 0.625f);
        // No row results in 0.625, so each of them expects dirty; setting an unchanged value is
        // left to the next test.
        EXPECT_EQ(control->dirty, !sameValue(c.out, 0.625f) || std::isnan(c.out));
        control->release();
    }
}

// An unchanged value leaves dirty as it was, never clears it; NaN always
// counts as a change, even from NaN.
TEST(Control, TheChangeRuleMarksDirtyOnlyOnAChange) {
    Control* c = plainControl(1);
    c->setValue(0.5f);
    c->dirty = false;
    c->setValue(0.5f);
    EXPECT_FALSE(c->dirty);
    c->dirty = true;
    c->setValue(0.5f);
    EXPECT_TRUE(c->dirty);
    // This first call only puts NaN in place, so that the next one sets NaN over NaN.
    c->setValue(nan);
    c->dirty = false;
    c->setValue(nan);
    EXPECT_TRUE(c->dirty);
    c->release();
}

TEST(Control, HoverTrackingFollowsThePointerAcrossTheEdgesAndAway) {
    ProbeLog log;
    const Rect outer = {0, 0, 100, 100};
    auto* root = new ProbeView("root", outer, &log);
    const Rect area = {10, 10, 30, 30};
    auto* control = new Control(&area, nullptr, 0, 0);
    auto* child = new ProbeView("child", {0, 0, 20, 20}, &log);
    control->adoptChild(child);
    root->adoptChild(control);
    // Neither window nor canvas is supplied, so hovering here is decided from the point passed to
    // mouseMove() alone.
    ViewContext none = {nullptr, nullptr};
    auto move = [&](int x, int y) {
        const PointPayload pt = {x, y};
        return root->mouseMove(&none, &pt);
    };

    move(15, 15);
    EXPECT_FALSE(control->hovered) << "hover tracking is off";
    // The control is not a probe and leaves no entry; the child's entry shows that the control
    // passed the move on.
    EXPECT_EQ(log.joined(), "root move, child move") << "the move goes on to the children";

    control->hoverTracking = true;
    struct HoverCase {
        int x, y;
        bool hovered;
    };
    // The steps build on each other. (30, 30) is still inside because the right and bottom edges
    // count, and (31, 30) is one pixel too far.
    const HoverCase path[] = {{15, 15, true}, {30, 30, true}, {31, 30, false}, {29, 12, true}, {5, 5, false}};
    for (const HoverCase& c : path) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const bool wasHovered = control->hovered;
        control->dirty = false;
        move(c.x, c.y);
        EXPECT_EQ(control->hovered, c.hovered);
        // Dirty is cleared before each move, so moving from (15, 15) to (30, 30), both inside,
        // must leave it clear.
        EXPECT_EQ(control->dirty, wasHovered != c.hovered);
    }
    root->release();
}

// The modifiers and buttons are sampled afresh on every call, not taken from
// the last window message; the cursor is the screen position less the
// window's screen corner, and may lie outside the window.
TEST(Control, PollsInputAndCursorAtTheInstant) {
    PanelHarness panel;
    const Rect r = {0, 0, 10, 10};
    auto* c = new Control(&r, nullptr, 0, 0);
    panel.root->adoptChild(c);
    ViewContext ctx = {panel.window, panel.root->canvas};
    // The first state's cursor is at screen (42, 25) and must come back as (5, 6). The second is
    // at screen (-3, 919) and must come back as (-40, 900), neither clamped to the window nor
    // dropped.
    const HeadlessInput states[] = {
        PanelHarness::down(5, 6, {.shift = true}),
        PanelHarness::at(-40, 900, false, {.ctrl = true}, true),
    };
    for (const HeadlessInput& in : states) {
        // Only the input state changes and no message is injected, so a control relying on the
        // last message would report stale keys.
        panel.window->setInput(in);
        const KeyState* k = c->pollInput(&ctx);
        EXPECT_EQ(k->leftButton, in.keys.leftButton);
        EXPECT_EQ(k->rightButton, in.keys.rightButton);
        EXPECT_EQ(k->shift, in.keys.shift);
        EXPECT_EQ(k->ctrl, in.keys.ctrl);
        const PointPayload p = c->mousePosition(&ctx);
        EXPECT_EQ(p.x, in.cursorX - PanelHarness::screenLeft);
        EXPECT_EQ(p.y, in.cursorY - PanelHarness::screenTop);
    }
}

} // namespace
