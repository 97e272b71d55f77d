// Sliders: the bar jumps to the pointer, Shift moves it finely from the
// press point, Ctrl-click restores the default; the bar's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "control_harness.h"
#include "memory_surface.h"
#include "plain_pixels.h"
#include "widgets/slider.h"

namespace {

// A slider at (20, 40), 12 high, of the given width.
Slider* addSlider(PanelHarness& panel, RecordingListener& listener, int width, int steps) {
    // The right and bottom edges are exclusive, so y 46 in the gestures below falls on the
    // slider's middle.
    const Rect r = {20, 40, 20 + width, 52};
    auto* slider = new Slider(&r, &listener, 5, steps, false);
    // The tree owns the slider from here on; the returned pointer is good only while the panel's
    // root lives.
    panel.root->adoptChild(slider);
    return slider;
}

struct DragCase {
    const char* name;
    int width;
    int steps;
    float start;
    // x offsets from the slider's left edge, with or without Shift.
    std::vector<std::pair<int, bool>> passes;
    float expected;
};

TEST(Slider, PlainPassesJumpAndShiftPassesMoveFinelyFromThePressPoint) {
    // A plain pass gives offset / width, so 50 on a 101 wide bar is 50/101. A Shift pass adds
    // (offset - press offset) / ((width - 1) x 4): pressed at 20 and moved to 60, it adds 40/400.
    // The press point stays the origin after plain passes, hence 50/400 at offset 70, and after an
    // overshoot, hence 0.9 - 20/400 on the way back. With five steps, 8 fine pixels move two whole
    // steps of 0.25.
    const DragCase cases[] = {
        {"jump and snap", 101, 5, 0.0f, {{60, false}}, 0.5f},
        {"jump, continuous", 101, 0, 0.0f, {{50, false}}, 50.0f / 101},
        {"past the right end, clamped", 101, 1, 0.0f, {{10, false}, {150, false}}, 1.0f},
        // A continuous slider stores what it is given, but a drag never
        // takes it past either end of its bar.
        {"past the right end, no steps", 101, 0, 0.0f, {{10, false}, {150, false}}, 1.0f},
        {"past the left end", 101, 1, 0.5f, {{10, false}, {-30, false}}, 0.0f},
        {"past the left end, no steps", 101, 0, 0.5f, {{10, false}, {-30, false}}, 0.0f},
        {"fine past the right end, no steps", 101, 0, 0.9f, {{20, true}, {400, true}}, 1.0f},
        {"fine past the left end, no steps", 101, 0, 0.1f, {{20, true}, {-400, true}}, 0.0f},
        {"fine back from past the end, no steps",
         101,
         0,
         0.9f,
         {{20, true}, {400, true}, {0, true}},
         0.9f - 20.0f / 400},
        {"fine from the start", 101, 1, 0.25f, {{20, true}, {60, true}}, 0.25f + 40.0f / 400},
        {"fine, stepped", 101, 5, 0.25f, {{20, true}, {28, true}}, 0.75f},
        {"fine after a plain pass", 101, 1, 0.0f, {{20, false}, {60, false}, {70, true}}, 60.0f / 101 + 50.0f / 400},
        // (w - 1) x 4 used to divide by zero for a slider one pixel wide.
        {"fine, one pixel wide", 1, 0, 0.25f, {{0, true}, {2, true}}, 0.75f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanelHarness panel;
        RecordingListener listener;
        Slider* slider = addSlider(panel, listener, c.width, c.steps);
        // Written straight to the field, so the first value the listener hears comes from the drag
        // and not from this setup.
        slider->value = c.start;
        std::vector<HeadlessInput> states;
        for (const auto& [dx, shift] : c.passes) {
            states.push_back(PanelHarness::down(20 + dx, 46, {.shift = shift}));
        }
        // The release lies left of the slider. The expected values hold only if its position is
        // not applied as one more pass.
        states.push_back(PanelHarness::up(0, 0));
        panel.gesture(states);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expected);
        // Fatal, because the next check reads the first element.
        ASSERT_FALSE(listener.values.empty());
        EXPECT_EQ(listener.values[0], c.start) << "the start of the drag is told first";
        EXPECT_EQ(panel.root->focusChild, slider);
    }
}

TEST(Slider, NotifiesOncePerPassThatChangedTheValue) {
    PanelHarness panel;
    RecordingListener listener;
    Slider* slider = addSlider(panel, listener, 101, 5);
    panel.gesture({PanelHarness::down(80, 46), PanelHarness::down(81, 46), PanelHarness::down(95, 46),
                   PanelHarness::down(96, 46), PanelHarness::up(96, 46)});
    // Five steps lie 0.25 apart. Offsets 60 and 61 both give 0.5, and 75 and 76 both give 0.75, so
    // four passes make two changes; the leading 0 is the start value.
    EXPECT_EQ(listener.values, (std::vector<float>{0.0f, 0.5f, 0.75f}));
    EXPECT_EQ(slider->getValue(), 0.75f);
}

TEST(Slider, CtrlClickRestoresTheDefaultAndNotifiesWithoutTakingThePress) {
    // The second start already equals the default, and the listener must still be told once.
    for (float start : {0.2f, 0.6f}) {
        SCOPED_TRACE(start);
        PanelHarness panel;
        RecordingListener listener;
        Slider* slider = addSlider(panel, listener, 101, 1);
        slider->defaultValue = 0.6f;
        slider->value = start;
        panel.gesture({PanelHarness::down(30, 46, {.ctrl = true}), PanelHarness::up(30, 46)});
        EXPECT_EQ(slider->getValue(), 0.6f);
        EXPECT_EQ(listener.values.size(), 1u);
        EXPECT_EQ(panel.root->focusChild, nullptr);
        // No idle means the tracking loop never ran, which fits a press that was not taken.
        EXPECT_EQ(panel.idles, 0);
    }
}

TEST(Slider, ARightPressIsNotTaken) {
    PanelHarness panel;
    RecordingListener listener;
    Slider* slider = addSlider(panel, listener, 101, 1);
    panel.gesture({PanelHarness::at(30, 46, false, {}, true), PanelHarness::up(30, 46)});
    EXPECT_EQ(slider->getValue(), 0.0f);
    // Not even the start value is announced, as it would be for a drag.
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(panel.root->focusChild, nullptr);
}

// Back, bar (from the left edge, or from the middle either way), outline.
plain::Picture plainSlider(const Rect& b, float v, bool centred, bool hovered) {
    // Same size and fill as the surface under test, so a stray pixel outside the slider also fails
    // the comparison.
    plain::Picture p(140, 20, 0x5A5A5A5Au);
    p.fill(b.left, b.top, b.right - 1, b.bottom - 1, OpNone, 0, 0x00A0A0A0);
    const int w = b.right - b.left;
    if (!centred) {
        // The bar's end moves over width - 1 columns: from 3 to 104, value 0.5 ends it at 3 + 50 =
        // 53 and value 1 at 103, the last column.
        plain::barRows(p, static_cast<float>(b.left), static_cast<float>(b.left) + v * static_cast<float>(w - 1), b.top,
                       b.bottom - 1, 0x00FF0000);
    } else {
        const double mid = (b.left + b.right) * 0.5;
        // Negative below 0.5, which makes the bar run left from the middle.
        const double d = (v - 0.5) * (w - 1);
        plain::barRows(p, static_cast<float>(mid), static_cast<float>(mid + d), b.top, b.bottom - 1, 0x00FF0000);
    }
    // The outline goes on last and covers the bar's outer pixels.
    const Color frame = hovered ? 0x00FFFF00 : 0x00FFFFFF;
    p.hLine(b.left, b.top, b.right - 1, OpNone, 0, frame);
    p.vLine(b.right - 1, b.top + 1, b.bottom - 2, OpNone, 0, frame);
    p.vLine(b.left, b.top + 1, b.bottom - 2, OpNone, 0, frame);
    p.hLine(b.left, b.bottom - 1, b.right - 1, OpNone, 0, frame);
    return p;
}

TEST(SliderPixels, BarsAtFractionalValuesMatchThePlainDrawing) {
    // The last shape is one pixel wide: width - 1 is 0, so the value cannot move the bar, and the
    // left and right outlines share a column.
    const Rect shapes[] = {{3, 2, 104, 14}, {7, 5, 107, 17}, {0, 0, 8, 3}, {10, 10, 11, 20}};
    const float values[] = {0.0f, 0.25f, 0.3183f, 0.5f, 0.5003f, 0.77f, 0.999f, 1.0f};
    for (const Rect& r : shapes) {
        for (float v : values) {
            for (bool centred : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "width " << r.right - r.left << " value " << v << (centred ? " centred" : ""));
                MemorySurface s(140, 20, 0x5A5A5A5Au);
                Slider slider(&r, nullptr, 0, 0, centred);
                slider.setValue(v);
                // Only one of the values is drawn hovered, so both outline colours are compared.
                slider.hovered = v == 0.77f;
                s.draw(slider);
                EXPECT_EQ(s.pixels, plainSlider(r, v, centred, slider.hovered).pixels);
                EXPECT_FALSE(slider.dirty);
            }
        }
    }
}

// At 0 the centred bar covers the left half; from the left edge it is
// nothing but the column at the edge.
TEST(SliderPixels, CentredAtZeroSpansTheLeftHalf) {
    MemorySurface s(140, 20, 0);
    const Rect r = {0, 0, 101, 12};
    // The value is left as constructed; the checks rely on a new slider starting at 0.
    Slider slider(&r, nullptr, 0, 0, true);
    s.draw(slider);
    EXPECT_EQ(s.at(1, 5), 0x00FF0000u);
    // The middle is 50.5 and the bar reaches back 0.5 x 100 = 50 columns from it. Columns 49 and
    // 51 lie clearly on either side of that end, and row 5 is clear of the outline.
    EXPECT_EQ(s.at(49, 5), 0x00FF0000u);
    EXPECT_EQ(s.at(51, 5), 0x00A0A0A0u);
}

} // namespace
