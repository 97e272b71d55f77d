// The tracking loop every dragging control runs: it must end when the button
// goes up anywhere, and when the panel goes away during one of its idles.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "control_harness.h"
#include "widgets/image_knob.h"
#include "widgets/push_button.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"

namespace {

// Every control that tracks the mouse, at (20, 20)-(60, 44) in the panel.
struct TrackingKind {
    const char* name;
    std::function<Control*(ControlListener*)> make;
    // Notifications for the gesture below up to its third pass: knobs and
    // sliders announce the start and each change, buttons wait for the
    // release.
    int notifiedByThirdPass;
};

const Rect trackedArea = {20, 20, 60, 44};

std::vector<TrackingKind> trackingKinds() {
    return {
        {"knob",
         [](ControlListener* l) {
             auto* k = new ImageKnob(&trackedArea, l, 0, 1);
             k->setValue(0.5f);
             return k;
         },
         3},
        {"slider", [](ControlListener* l) { return new Slider(&trackedArea, l, 0, 1, false); }, 4},
        {"push button", [](ControlListener* l) { return new PushButton(&trackedArea, "push", l, 0); }, 0},
        {"toggle button", [](ControlListener* l) { return new ToggleButton(&trackedArea, "on", l, 0); }, 0},
    };
}

// Wherever the button goes up — over the control, outside the window, off
// the screen's edges — the loop ends at that pass.
TEST(TrackingLoop, EndsWhenTheButtonIsReleasedAnywhere) {
    const PointPayload releases[] = {{40, 30}, {-500, 30}, {40, -70000}, {5000, 9000}};
    for (const TrackingKind& kind : trackingKinds()) {
        for (const PointPayload& at : releases) {
            SCOPED_TRACE(testing::Message() << kind.name << " released at " << at.x << "," << at.y);
            PanelHarness panel;
            RecordingListener listener;
            panel.root->adoptChild(kind.make(&listener));
            const std::vector<HeadlessInput> states = {PanelHarness::down(40, 30), PanelHarness::down(41, 30),
                                                       PanelHarness::down(at.x, at.y), PanelHarness::up(at.x, at.y)};
            panel.gesture(states);
            EXPECT_EQ(panel.idles, 3) << "one idle per pass with the button down";
            EXPECT_EQ(panel.window->stepCount(), 3);
        }
    }
}

enum class Ending { Closed, WindowDestroyed };

// The synthesizer may close the editor from its idle, and the host may
// destroy the window; either way the loop ends in that pass, reports nothing
// more and leaves the tree alone, though the button is still held.
TEST(TrackingLoop, EndsWhenThePanelGoesAwayDuringAnIdle) {
    for (const TrackingKind& kind : trackingKinds()) {
        for (Ending ending : {Ending::Closed, Ending::WindowDestroyed}) {
            SCOPED_TRACE(testing::Message()
                         << kind.name << (ending == Ending::Closed ? " closed" : " window destroyed"));
            PanelHarness panel;
            RecordingListener listener;
            panel.root->adoptChild(kind.make(&listener));
            panel.onIdle = [&](int idle) {
                if (idle != 3) {
                    return;
                }
                if (ending == Ending::Closed) {
                    panel.close();
                } else {
                    panel.window->created = false; // as the binding marks it
                }
            };
            std::vector<HeadlessInput> states;
            for (int i = 0; i < 8; ++i) {
                states.push_back(PanelHarness::down(40 + i, 30 - i));
            }
            states.push_back(PanelHarness::up(48, 22));
            panel.gesture(states);
            EXPECT_EQ(panel.idles, 3);
            EXPECT_EQ(static_cast<int>(listener.values.size()), kind.notifiedByThirdPass) << "nothing after the close";
            if (ending == Ending::Closed) {
                EXPECT_EQ(panel.parent.window, nullptr) << "the root went when the press's dispatch let go of it";
            }
        }
    }
}

// Called straight, with nothing holding the tree but the editor, a close
// destroys the root, its window and the canvas during the idle. The control
// must stop at once without reaching the freed context (checked under ASan).
TEST(TrackingLoop, SurvivesThePanelBeingDestroyedUnderIt) {
    for (const TrackingKind& kind : trackingKinds()) {
        SCOPED_TRACE(kind.name);
        PanelHarness panel;
        RecordingListener listener;
        Control* control = kind.make(&listener);
        panel.root->adoptChild(control);
        control->refCount += 1; // the test's own look afterwards
        panel.onIdle = [&](int idle) {
            if (idle == 2) {
                panel.close();
            }
        };
        std::vector<HeadlessInput> states;
        for (int i = 0; i < 6; ++i) {
            states.push_back(PanelHarness::down(40 + i, 30));
        }
        panel.window->setInput(states.front());
        panel.window->setTimeline(states.data() + 1, 5);
        HeadlessWindow* window = panel.window;
        ViewContext ctx = {window, panel.root->canvas};
        const PointPayload pt = {40, 30};
        control->mouseDown(&ctx, &pt);
        EXPECT_EQ(panel.idles, 2);
        EXPECT_EQ(panel.parent.window, nullptr) << "the window is gone";
        EXPECT_EQ(control->refCount, 1) << "only the test holds the control now";
        control->release();
    }
}

} // namespace
