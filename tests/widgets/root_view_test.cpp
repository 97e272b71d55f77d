// The root view on a headless window: window events reach the tree only as
// the root's handler passes them on.
#include <gtest/gtest.h>

#include "probe_view.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"
#include "window/screen_canvas.h"

namespace {

// Each test starts from a 200 by 100 root with one probe child over its top left 100 by 50,
// already painted and with both records emptied, so expectations count only what the test itself
// causes.
class RootViewTest : public testing::Test {
  protected:
    void SetUp() override {
        initHeadlessParent(parent, 800, 600);
        const Rect bounds = {0, 0, 200, 100};
        root = new View(&bounds, &parent, nullptr);
        window = parent.window;
        // A fatal failure leaves SetUp here, before the lines below use the null window. TearDown
        // still runs and releases the root.
        ASSERT_NE(window, nullptr);
        child = new ProbeView("child", {0, 0, 100, 50}, &log);
        root->adoptChild(child);
        root->update();
        window->clearPresented();
        log.calls.clear();
    }
    void TearDown() override {
        // Tests that release the root themselves set it to null, which keeps this from releasing
        // it a second time.
        if (root) {
            root->release();
        }
    }
    int send(std::uint32_t code, int x, int y) {
        PointPayload pt = {x, y};
        return window->inject(code, &pt);
    }

    HeadlessParent parent;
    // The child writes here even while it is being destroyed, so the log must outlive the tree.
    // TearDown releases the root before the fixture's members go.
    ProbeLog log;
    View* root = nullptr;
    HeadlessWindow* window = nullptr;
    ProbeView* child = nullptr;
};

TEST_F(RootViewTest, CreatesTheEditorWindowAndACanvasOfItsSize) {
    EXPECT_EQ(window->name, "editor");
    EXPECT_EQ(window->userData, root);
    EXPECT_EQ(window->rect.right - window->rect.left, 200);
    EXPECT_EQ(window->rect.bottom - window->rect.top, 100);
    ASSERT_NE(root->canvas, nullptr);
    EXPECT_EQ(root->canvas->width, 200);
    EXPECT_EQ(root->canvas->height, 100);
    EXPECT_TRUE(root->canvas->drawEnabled);
}

TEST_F(RootViewTest, APaintRequestPresentsExactlyItsColumnsAndRows) {
    RectPayload area = {10, 20, 30, 40};
    window->inject(EvPaint, &area);
    ASSERT_EQ(window->presentedCount(), 1);
    const PresentedRect shown = window->presented(0);
    EXPECT_EQ(shown.x0, 10);
    EXPECT_EQ(shown.y0, 20);
    // The request's right and bottom edges are exclusive and the presented ones inclusive, so 30
    // and 40 come out as 29 and 39.
    EXPECT_EQ(shown.x1, 29);
    EXPECT_EQ(shown.y1, 39);
    EXPECT_EQ(log.joined(), "") << "a paint request redraws nothing";
}

TEST_F(RootViewTest, LeftAndRightPressesAndMovesReachTheViews) {
    child->takesPress = true;
    send(EvLeftDown, 5, 5);
    send(EvRightDown, 6, 6);
    send(EvMouseMove, 7, 7);
    // Only the first press logs a gain of focus; the child already has it when the right press
    // arrives.
    EXPECT_EQ(log.joined(), "child press, child gained, child press, child move");
}

TEST_F(RootViewTest, OtherEventsChangeNothing) {
    child->takesPress = true;
    send(EvLeftDown, 5, 5); // gives child the focus
    log.calls.clear();
    float notch = 1.0f;
    RectPayload nothing = {0, 0, 0, 0};
    SizePayload size = {300, 300};
    send(EvMiddleDown, 5, 5);
    send(EvMiddleUp, 5, 5);
    send(EvMiddleDouble, 5, 5);
    send(EvLeftUp, 5, 5);
    send(EvRightUp, 5, 5);
    window->inject(EvWheel, &notch);
    window->inject(EvKeyDown, valuePayload(0x41));
    window->inject(EvKeyUp, valuePayload(0x41));
    window->inject(EvActivate, valuePayload(1));
    window->inject(EvResize, &size);
    window->inject(EvPaint, &nothing);
    // An event that had only marked a view dirty would show up here, so the zero count below
    // covers delayed repaints as well as immediate ones.
    root->update();
    EXPECT_EQ(log.joined(), "");
    EXPECT_EQ(window->presentedCount(), 0);
    EXPECT_EQ(root->focusChild, child);
    // The 300 by 300 resize event leaves the root at its own size.
    EXPECT_EQ(root->bounds, (Rect{0, 0, 200, 100}));
}

// A double click nothing takes comes back from the window as a press; one
// that is taken answers 1 and no press follows.
TEST_F(RootViewTest, DoubleClicksBecomePressesUnlessTaken) {
    struct DoubleCase {
        std::uint32_t code;
        bool taken;
        int result;
        const char* expected;
    };
    const DoubleCase cases[] = {
        {EvLeftDouble, false, 0, "child double, child press"},
        {EvRightDouble, false, 0, "child right double, child press"},
        {EvLeftDouble, true, 1, "child double"},
        {EvRightDouble, true, 1, "child right double"},
    };
    // The cases share one fixture, so the log and the child's answer are set afresh each time
    // round.
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.expected);
        log.calls.clear();
        child->takesDouble = c.taken;
        // An untaken double click answers 0 although one inject brings the child two calls.
        EXPECT_EQ(send(c.code, 5, 5), c.result);
        EXPECT_EQ(log.joined(), c.expected);
    }
}

TEST_F(RootViewTest, AHiddenRootIgnoresEveryEvent) {
    root->hide();
    EXPECT_FALSE(root->canvas->drawEnabled);
    RectPayload area = {0, 0, 10, 10};
    window->inject(EvPaint, &area);
    send(EvLeftDown, 5, 5);
    send(EvMouseMove, 5, 5);
    // Neither the double click nor the press that would follow it gets to the child, as the empty
    // log confirms.
    EXPECT_EQ(send(EvLeftDouble, 5, 5), 0);
    EXPECT_EQ(log.joined(), "");
    EXPECT_EQ(window->presentedCount(), 0);
}

TEST_F(RootViewTest, UpdateRepaintsOnlyWhatChanged) {
    root->update();
    EXPECT_EQ(window->presentedCount(), 0) << "nothing dirty, nothing presented";
    child->dirty = true;
    root->update();
    ASSERT_EQ(window->presentedCount(), 1);
    // Just the child's 100 by 50 area is presented, with inclusive corners, not the whole root.
    EXPECT_EQ(window->presented(0).x1, 99);
    EXPECT_EQ(window->presented(0).y1, 49);
    EXPECT_EQ(log.joined(), "child draw");
}

TEST_F(RootViewTest, ReleasingTheRootDestroysItsWindowAndViews) {
    root->release();
    root = nullptr;
    EXPECT_EQ(parent.window, nullptr);
    EXPECT_EQ(log.joined(), "child destroyed");
}

// Closing the editor from inside a press (through the nested message pump)
// drops the last outside reference while the root is still dispatching.
TEST_F(RootViewTest, TheRootSurvivesBeingReleasedByAHandlerItRuns) {
    child->takesPress = true;
    // The root's release returns before the press has finished: "released" is logged ahead of the
    // focus change, and the child is destroyed last, once the dispatch is over.
    child->onPress = [this](ProbeView*) {
        root->release();
        root = nullptr;
        log.calls.push_back("released");
    };
    send(EvLeftDown, 5, 5);
    EXPECT_EQ(log.joined(), "child press, released, child gained, child destroyed");
    // Read through the parent, because the fixture's own window pointer is stale by now.
    EXPECT_EQ(parent.window, nullptr);
}

} // namespace
