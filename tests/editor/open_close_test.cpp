// Opening, closing and idling the editor on headless windows, driven the way
// the synthesizer drives it.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/synth_editor.h"
#include "synth/reference_synth.h"
#include "widgets/view.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

namespace {

// Opens, closes and idles one editor over two headless parents, then judges the result from the
// parents' window pointers, the rectangles a window has presented and the synthesizer's call log.
// Each test starts with the editor closed. The posted events wait until modalIdle pumps them,
// while an injected press runs the view's mouseDown before inject returns.
class OpenCloseTest : public testing::Test {
  protected:
    void SetUp() override {
        initHeadlessParent(first, 800, 600);
        initHeadlessParent(second, 800, 600);
        editor = new SynthEditor(&synth);
    }
    // Runs before the members are destroyed, so the editor goes while the synthesizer and both
    // parents still exist.
    void TearDown() override { delete editor; }
    // Counts whole-line matches over the entire log, so a test that has already caused idles must
    // compare against a count taken beforehand.
    int logged(const std::string& line) const {
        const auto& lines = synth.callLog().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    ReferenceSynth synth{defaultSynthSettings()};
    HeadlessParent first;
    HeadlessParent second;
    SynthEditor* editor = nullptr;
};

TEST_F(OpenCloseTest, OpenBuildsARootOfThePanelsSizeInTheParent) {
    EXPECT_TRUE(editor->open(&first));
    ASSERT_NE(editor->rootView, nullptr);
    EXPECT_EQ(editor->systemWindow, &first);
    ASSERT_NE(editor->rootView->owner, nullptr);
    // Called on the view, not the editor: the call has to travel through the root's owner to show
    // up in the log.
    editor->rootView->modalIdle();
    EXPECT_EQ(logged("synthIdle()"), 1) << "a tracking pass reaches the editor's modalIdle";
    EXPECT_EQ(editor->rootView->bounds.right, 680);
    EXPECT_EQ(editor->rootView->bounds.bottom, 420);
    ASSERT_NE(first.window, nullptr);
    EXPECT_EQ(first.window->name, "editor");
}

TEST_F(OpenCloseTest, ASecondOpenReleasesTheFirstPanel) {
    editor->open(&first);
    editor->open(&second);
    EXPECT_EQ(first.window, nullptr);
    ASSERT_NE(second.window, nullptr);
    EXPECT_EQ(editor->rootView->refCount, 1);
    EXPECT_EQ(editor->systemWindow, &second);
}

TEST_F(OpenCloseTest, CloseIsHarmlessWhenClosedAndKeepsTheEditorsState) {
    editor->close(); // never opened
    EXPECT_EQ(editor->rootView, nullptr);
    editor->open(&first);
    // Both fields are set by hand to values that tell the two rules apart: the page must survive
    // the reopening, the voice count must not.
    editor->currentPage = 2;
    editor->lastVoiceCount = 5;
    editor->close();
    editor->close();
    EXPECT_EQ(first.window, nullptr);
    EXPECT_EQ(editor->rootView, nullptr);
    editor->open(&first);
    EXPECT_EQ(editor->currentPage, 2);
    EXPECT_EQ(editor->lastVoiceCount, -1) << "the new voice label is written at the first idle";
    EXPECT_EQ(editor->lastProgram, -1) << "the first idle after open refreshes the program";
    EditorRect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right, 680);
    EXPECT_EQ(rect->bottom, 420);
}

TEST_F(OpenCloseTest, DestroyingAnOpenEditorReleasesItsWindow) {
    editor->open(&first);
    delete editor;
    // TearDown deletes this pointer again; null makes that a no-op instead of a double delete.
    editor = nullptr;
    EXPECT_EQ(first.window, nullptr);
}

TEST_F(OpenCloseTest, IdlePresentsTheNewPanelOnceAndThenNothing) {
    editor->idle(); // closed: nothing to do
    editor->open(&first);
    HeadlessWindow* window = first.window;
    editor->idle();
    ASSERT_GT(window->presentedCount(), 0);
    for (int i = 0; i < window->presentedCount(); ++i) {
        const PresentedRect shown = window->presented(i);
        // Presented edges are inclusive: a panel 680 wide runs from 0 to 679, a difference of 679.
        EXPECT_EQ(shown.x1 - shown.x0, 679);
        EXPECT_EQ(shown.y1 - shown.y0, 419);
    }
    // Drops the first repaint so that the count below belongs to the second idle alone.
    window->clearPresented();
    editor->idle();
    EXPECT_EQ(window->presentedCount(), 0);
}

TEST_F(OpenCloseTest, ModalIdlePumpsSleepsIdlesTheSynthAndRepaints) {
    editor->open(&first);
    HeadlessWindow* window = first.window;
    // The right edge 3 is exclusive here but inclusive once presented, hence the x1 of 2 expected
    // below.
    RectPayload area = {1, 2, 3, 4};
    window->post(EvPaint, &area);
    const int idlesBefore = logged("synthIdle()");
    editor->modalIdle();
    EXPECT_EQ(window->stepCount(), 1);
    EXPECT_EQ(logged("synthIdle()"), idlesBefore + 1);
    ASSERT_GE(window->presentedCount(), 2);
    EXPECT_EQ(window->presented(0).x1, 2) << "the posted paint came first";
    EXPECT_EQ(window->presented(1).x1, 679) << "then the idle repaint";

    editor->close();
    editor->modalIdle();
    EXPECT_EQ(logged("synthIdle()"), idlesBefore + 2) << "the synthesizer idles while closed too";
}

// A view's tracking loop calls modalIdle, whose pump delivers a press that
// closes the editor: the loop must find the editor closed, not crash.
TEST_F(OpenCloseTest, ThePanelMayBeClosedFromInsideTheModalPump) {
    // Closes the editor from within its own mouseDown. The close may release this view too, so
    // nothing after it touches a member.
    struct ClosingView : View {
        ClosingView(const Rect* r, SynthEditor* editor) : View(r, nullptr, nullptr), editor(editor) {}
        bool mouseDown(ViewContext*, const PointPayload*) override {
            editor->close();
            return true;
        }
        SynthEditor* editor;
    };
    editor->open(&first);
    const Rect area = {0, 0, 10, 10};
    // The root takes over the new view; the test never deletes it.
    editor->rootView->adoptChild(new ClosingView(&area, editor));
    PointPayload pt = {5, 5};
    // Only queued here, at a point inside the 10 by 10 view. modalIdle delivers it, so the rest of
    // that pass runs with the root already gone.
    first.window->post(EvLeftDown, &pt);
    editor->modalIdle();
    EXPECT_EQ(editor->rootView, nullptr);
    EXPECT_EQ(first.window, nullptr);
}

// A control's tracking loop, as every dragging control runs it: sample the
// button, and pump, sleep, idle and repaint through modalIdle each pass.
TEST_F(OpenCloseTest, ATrackingLoopKeepsThePanelAliveWhileTheButtonIsHeld) {
    struct TrackingView : View {
        explicit TrackingView(const Rect* r) : View(r, nullptr, nullptr) {}
        bool mouseDown(ViewContext* ctx, const PointPayload*) override {
            for (;;) {
                // The held button is a sampled state, so without a fresh sample each round the
                // loop would never see the release.
                ctx->window->updateKeyState();
                if (!ctx->window->keys.leftButton) {
                    return true;
                }
                ++passes;
                modalIdle();
            }
        }
        bool mouseMove(ViewContext*, const PointPayload*) override {
            ++movesSeen;
            return true;
        }
        int passes = 0;
        int movesSeen = 0;
    };
    editor->open(&first);
    HeadlessWindow* window = first.window;
    const Rect knobArea = {0, 0, 20, 20};
    const Rect labelArea = {100, 0, 140, 10};
    auto* knob = new TrackingView(&knobArea);
    auto* label = new View(&labelArea, nullptr, nullptr);
    editor->rootView->adoptChild(knob);
    editor->rootView->adoptChild(label);
    // Gets the full first repaint out of the way; otherwise it would be counted with the label's.
    editor->idle();
    window->clearPresented();

    HeadlessInput down = {};
    down.keys.leftButton = true;
    HeadlessInput up = {};
    // Each pass takes one entry. The loop samples down from setInput, then down, down and up from
    // here: three passes, and the fourth sample ends it.
    const HeadlessInput later[] = {down, down, up};
    window->setInput(down);
    window->setTimeline(later, 3);
    PointPayload pt = {5, 5};
    window->post(EvMouseMove, &pt); // arrives through the pump, mid-drag
    label->dirty = true;            // as a listener's echo would mark it
    const int idlesBefore = logged("synthIdle()");
    window->inject(EvLeftDown, &pt);

    EXPECT_EQ(knob->passes, 3);
    EXPECT_EQ(knob->movesSeen, 1);
    EXPECT_EQ(logged("synthIdle()"), idlesBefore + 3);
    // One rectangle for three passes: the first repaint uses up the label's dirty mark. Its left
    // edge of 100 is the label's, not the knob's.
    ASSERT_EQ(window->presentedCount(), 1) << "the label was repainted during the drag";
    EXPECT_EQ(window->presented(0).x0, 100);
    EXPECT_EQ(editor->rootView->focusChild, knob);
}

} // namespace
