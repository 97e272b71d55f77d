// Push and toggle buttons: what a press, a drag out and back and a release
// report, when they are drawn, and the look of their face and caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_harness.h"
#include "draw/text.h"
#include "memory_surface.h"
#include "plain_pixels.h"
#include "widgets/bevel.h"
#include "widgets/label.h"
#include "widgets/push_button.h"
#include "widgets/toggle_button.h"

namespace {

// The button lies at (20, 20)-(60, 44); (40, 30) is inside, (90, 90) not.
const Rect buttonArea = {20, 20, 60, 44};
const PointPayload in = {40, 30};
const PointPayload in2 = {60, 44}; // the edges count as inside
const PointPayload out = {90, 90};

// Builds a gesture with the mouse button held at each point in turn and let go at the last one, so
// the last point decides whether the release is over the button. The list must not be empty,
// because back() is called on it.
std::vector<HeadlessInput> passesThrough(const std::vector<PointPayload>& points) {
    std::vector<HeadlessInput> states;
    for (const PointPayload& p : points) {
        states.push_back(PanelHarness::down(p.x, p.y));
    }
    states.push_back(PanelHarness::up(points.back().x, points.back().y));
    return states;
}

// One gesture and what it must cause. The three vectors run in parallel, with one entry per held
// point.
struct ClickCase {
    const char* name;
    std::vector<PointPayload> passes;
    std::vector<bool> pressedPerPass;
    // Presented by the end of each pass, before its idle repaints: the
    // button is drawn and shown at once whenever its look changes.
    std::vector<int> presentedPerPass;
    std::size_t notifications;
    // All presents, with the one after a completed click.
    int presents;
};

// Each change of look costs one present, and a completed click one more for the release. Going out
// and back in changes the look three times, so it ends at 4 presents; released outside, the button
// is already raised and nothing is added to the 2.
const ClickCase clickCases[] = {
    {"click", {in, in}, {true, true}, {1, 1}, 1, 2},
    {"released outside", {in, out}, {true, false}, {1, 2}, 0, 2},
    {"out and back in", {in, out, in2}, {true, false, true}, {1, 2, 3}, 1, 4},
    {"out and back out", {in, out, in, out}, {true, false, true, false}, {1, 2, 3, 4}, 0, 4},
};

TEST(PushButton, ReportsOneClickPerReleaseOverIt) {
    for (const ClickCase& c : clickCases) {
        SCOPED_TRACE(c.name);
        PanelHarness panel;
        RecordingListener listener;
        auto* button = new PushButton(&buttonArea, "OK", &listener, 3);
        panel.root->adoptChild(button);
        // The first paint is done and its presents are cleared before the gesture, so the counts
        // below start at 0.
        panel.repaint();
        panel.window->clearPresented();
        std::vector<bool> pressed;
        std::vector<int> presented;
        // Runs once per held point, while the gesture is still going on, which is the only time
        // the pressed state can be seen from here. It captures locals by reference, so it must not
        // be called after this round of the loop.
        panel.onIdle = [&](int) {
            pressed.push_back(button->pressed);
            presented.push_back(panel.window->presentedCount());
        };
        panel.gesture(passesThrough(c.passes));
        EXPECT_EQ(pressed, c.pressedPerPass);
        EXPECT_EQ(presented, c.presentedPerPass);
        // Asserted, because values[0] is read next.
        ASSERT_EQ(listener.values.size(), c.notifications);
        if (c.notifications) {
            EXPECT_EQ(listener.values[0], 0.0f) << "the value is back at 0 when told";
        }
        EXPECT_EQ(button->getValue(), 0.0f);
        EXPECT_FALSE(button->pressed);
        ASSERT_EQ(panel.window->presentedCount(), c.presents);
        for (int i = 0; i < c.presents; ++i) {
            // The presented rectangle has inclusive corners: an area from 20 to 60 is shown as 20
            // to 59. The hit test differs, since a point at 60 still counts as inside.
            const PresentedRect r = panel.window->presented(i);
            EXPECT_EQ(r.x0, 20);
            EXPECT_EQ(r.y0, 20);
            EXPECT_EQ(r.x1, 59);
            EXPECT_EQ(r.y1, 43);
        }
        EXPECT_EQ(panel.root->focusChild, button);
    }
}

TEST(PushButton, ARightPressIsTakenAndDoesNothing) {
    PanelHarness panel;
    RecordingListener listener;
    auto* button = new PushButton(&buttonArea, "OK", &listener, 3);
    panel.root->adoptChild(button);
    // The last argument makes this a right press. No idle runs, so the button does not go into the
    // loop that follows a held mouse, yet it still takes the focus.
    panel.gesture({PanelHarness::at(40, 30, false, {}, true), PanelHarness::up(40, 30)});
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(panel.idles, 0);
    EXPECT_EQ(panel.root->focusChild, button) << "taken";
}

TEST(PushButton, Defaults) {
    RecordingListener listener;
    PushButton button(&buttonArea, "OK", &listener, 3);
    EXPECT_EQ(button.steps, 2);
    EXPECT_EQ(button.tag, 3);
    EXPECT_EQ(button.color, 0x00BFBFBFu);
    EXPECT_EQ(button.caption->textColor, 0x00000000u);
    // The face and the caption's background are one object, so a colour set through either pointer
    // shows in both.
    EXPECT_EQ(button.face, button.caption->background);
    EXPECT_EQ(button.caption->bounds.left, 20);
    EXPECT_EQ(button.caption->bounds.bottom, 44);
    EXPECT_STREQ(button.caption->text, "OK");
}

// The face as a plain bevel in the shade (darker and sunken while pressed)
// and the caption's text, centred, moved one pixel right and down while
// pressed; black text has no shadow.
std::vector<std::uint32_t> plainButton(Color shade, bool pressed, const char* text, Color textColor) {
    plain::Picture p(80, 64, 0x5A5A5A5Au);
    // Pressed scales the colour by 0.8 and packs it again: 0xBF is 191, which gives 152.8 + 0.5,
    // truncated to 153 or 0x99.
    const Color body = pressed ? (fromColor(shade) * 0.8f).toColor() : shade;
    p.fill(20, 20, 59, 43, OpNone, 0, body);
    plain::bevelEdge(p, buttonArea, pressed);
    if (text) {
        // The canvas draws straight into the picture's own pixels, so the text lands on top of the
        // bevel and p must outlive c.
        MemoryCanvas c(80, 64, p.pixels.data());
        c.beginDraw();
        // Turned off so that the expected text comes from the general drawing path and not from
        // the shortcuts that the widget may take.
        c.fastPaths = false;
        // Centres the text in the 40 by 24 area, taking its height as 10, so y is 20 + 7 = 27, or
        // 28 while pressed.
        const int x = 20 + (40 - textWidth(text, nullptr)) / 2 + (pressed ? 1 : 0);
        const int y = 20 + (24 - 10) / 2 + (pressed ? 1 : 0);
        // The shadow goes first so that the text covers it. Red has a maximum of 1 and gets a
        // black shadow one pixel right and down; black text gets none.
        if (fromColor(textColor).maxRgb() >= 0.5f) {
            drawText(c, x + 1, y + 1, 59, 43, text, nullptr, 0, 0);
        }
        drawText(c, x, y, 59, 43, text, nullptr, 0, textColor);
        c.endDraw();
    }
    return p.pixels;
}

TEST(PushButton, TheFaceLooksPressedOnlyWhilePressed) {
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "raised");
        MemorySurface s(80, 64, 0x5A5A5A5Au);
        PushButton button(&buttonArea, "OK", nullptr, 0);
        // Set directly, without a gesture, because only the drawing is tested; that is also why
        // the listener may be null.
        button.pressed = pressed;
        s.draw(button);
        EXPECT_EQ(button.face->bodyColor, pressed ? 0x00999999u : 0x00BFBFBFu);
        EXPECT_EQ(button.face->sunken, pressed);
        EXPECT_EQ(button.caption->offsetX, pressed ? 1 : 0);
        EXPECT_EQ(button.caption->offsetY, pressed ? 1 : 0);
        // Compares the whole surface. Both pictures start from the same fill, so a pixel drawn
        // outside the button fails as well.
        EXPECT_EQ(s.pixels, plainButton(0x00BFBFBF, pressed, "OK", 0));
    }
}

TEST(ToggleButton, FlipsOnEachClickOverIt) {
    PanelHarness panel;
    RecordingListener listener;
    auto* toggle = new ToggleButton(&buttonArea, "on", &listener, 9);
    panel.root->adoptChild(toggle);
    struct FlipCase {
        std::vector<PointPayload> passes;
        float after;
        std::size_t notifications;
    };
    // The cases build on one another: the toggle keeps its value between gestures and the
    // notification counts add up. A release outside leaves the value at 0 and the count at 2;
    // going out and coming back in before the release still flips it.
    const FlipCase flips[] = {{{in}, 1.0f, 1}, {{in, in2}, 0.0f, 2}, {{in, out}, 0.0f, 2}, {{in, out, in}, 1.0f, 3}};
    for (const FlipCase& f : flips) {
        panel.gesture(passesThrough(f.passes));
        EXPECT_EQ(toggle->getValue(), f.after);
        EXPECT_EQ(listener.values.size(), f.notifications);
        EXPECT_FALSE(toggle->pressed);
    }
    // The listener is told the new value after each flip, whereas a push button reports 0.
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f, 1.0f}));
}

// Held, the toggle is only marked dirty where its look changes and is
// repainted by the idle's repaint.
TEST(ToggleButton, IsRepaintedByTheIdleWhenItsLookChanges) {
    PanelHarness panel;
    RecordingListener listener;
    auto* toggle = new ToggleButton(&buttonArea, nullptr, &listener, 9);
    panel.root->adoptChild(toggle);
    panel.repaint();
    panel.window->clearPresented();
    std::vector<int> presentsPerPass;
    panel.onIdle = [&](int) { presentsPerPass.push_back(panel.window->presentedCount()); };
    // The look changes on going in at pass 0, out at pass 2 and in again at pass 4. Passes 1 and 3
    // stay on the same side and must not cause a repaint.
    panel.gesture(passesThrough({in, in2, out, out, in}));
    // The count is read before each idle's repaint: the changes of passes
    // 0, 2 and 4 show in the counts read after them.
    EXPECT_EQ(presentsPerPass, (std::vector<int>{0, 1, 1, 2, 2}));
    EXPECT_TRUE(toggle->dirty) << "the flip waits for the next repaint";
}

TEST(ToggleButton, ACaptionLightsUpWhileOnOtherwiseTheBodyDoes) {
    struct LookCase {
        const char* text;
        float value;
        bool pressed;
        Color body;
        bool captionShown;
    };
    // With a caption the body stays grey and the text appears only while on; without one the body
    // itself turns red. Pressing scales either colour by 0.8, so 0x80 becomes 0x66 and 0xFF
    // becomes 0xCC.
    const LookCase cases[] = {
        {"on", 0.0f, false, 0x00808080, false},    {"on", 1.0f, false, 0x00808080, true},
        {"on", 1.0f, true, 0x00666666, true},      {nullptr, 0.0f, false, 0x00808080, false},
        {nullptr, 1.0f, false, 0x00FF0000, false}, {nullptr, 1.0f, true, 0x00CC0000, false},
        {nullptr, 0.0f, true, 0x00666666, false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? c.text : "no text") << " value " << c.value
                                        << (c.pressed ? " pressed" : ""));
        MemorySurface s(80, 64, 0x5A5A5A5Au);
        ToggleButton toggle(&buttonArea, c.text, nullptr, 0);
        toggle.setValue(c.value);
        toggle.pressed = c.pressed;
        s.draw(toggle);
        EXPECT_EQ(toggle.face->bodyColor, c.body);
        EXPECT_EQ(toggle.caption->hasText, c.captionShown);
        // The expected picture takes the unpressed colour, as plainButton darkens it itself. A
        // caption that is off is passed as null, so neither text nor shadow is expected.
        EXPECT_EQ(s.pixels, plainButton(c.value >= 0.5f && !c.text ? 0x00FF0000 : 0x00808080, c.pressed,
                                        c.captionShown ? c.text : nullptr, 0x00FF0000));
    }
}

TEST(ToggleButton, TheLampFollowsTheValueFromDrawToDraw) {
    MemorySurface s(80, 64, 0x5A5A5A5Au);
    ToggleButton toggle(&buttonArea, "on", nullptr, 0);
    // One toggle is drawn four times, going both ways twice, so a draw that only ever switched the
    // caption on would fail at the third value.
    for (float v : {0.0f, 1.0f, 0.0f, 1.0f}) {
        toggle.setValue(v);
        s.draw(toggle);
        EXPECT_EQ(toggle.caption->hasText, v == 1.0f);
        EXPECT_EQ(toggle.face->bodyColor, 0x00808080u) << "a toggle with a caption keeps its body";
    }
}

} // namespace
