// Presses, double clicks and moves down the tree, and the focus rules.
#include <gtest/gtest.h>

#include <functional>

#include "probe_view.h"

namespace {

// Builds small trees of ProbeView objects, sends a press, double click, move or update in at the
// root, and compares the calls that the probes wrote to a shared ProbeLog with an expected string.
// adoptChild hands a child over to its parent, so the tests release the root alone, and a removed
// child is destroyed once nothing else holds it. The adoption order matters, because the newest
// child is visited first. The tests that compare the log empty it after the set-up, so the
// expected strings hold just the step under test.
ViewContext noContext = {nullptr, nullptr};

bool press(View* v, int x, int y) {
    const PointPayload pt = {x, y};
    return v->mouseDown(&noContext, &pt);
}

// Rectangles are left, top, right, bottom with both ends included: {10, 20, 30, 40} covers x 10 to
// 30 and y 20 to 40, so (30, 40) hits while (31, 30) and (20, 41) miss by one.
TEST(ViewDispatch, HitTestsIncludeTheRightAndBottomEdges) {
    struct HitCase {
        int x, y;
        bool hits;
    };
    const HitCase cases[] = {
        {10, 20, true},  {29, 39, true}, {30, 40, true},  {31, 30, false},
        {20, 41, false}, {9, 30, false}, {20, 19, false},
    };
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
    auto* target = new ProbeView("target", {10, 20, 30, 40}, &log);
    // root does not take presses itself, so a true result from press means that target was
    // reached.
    target->takesPress = true;
    root->adoptChild(target);
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(press(root, c.x, c.y), c.hits);
    }
    root->release();
}

// Three overlapping children a, b, c added in that order; the newest is
// offered the press first and the first that takes it gets the focus.
TEST(ViewDispatch, PressesGoNewestFirstToVisibleChildren) {
    // takers and hidden are sets of one-letter child names, and an empty string means none. The
    // three children share one rectangle, so order, visibility and willingness alone decide who
    // gets the press.
    struct OrderCase {
        const char* takers;
        const char* hidden;
        const char* expected;
    };
    const OrderCase cases[] = {
        {"abc", "", "c press, c gained"},
        {"a", "", "c press, b press, a press, a gained"},
        {"a", "b", "c press, a press, a gained"},
        {"", "", "c press, b press, a press"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "takers " << c.takers << ", hidden " << c.hidden);
        ProbeLog log;
        auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
        for (char name : std::string("abc")) {
            auto* kid = new ProbeView(std::string(1, name), {0, 0, 50, 50}, &log);
            kid->takesPress = std::string(c.takers).find(name) != std::string::npos;
            if (std::string(c.hidden).find(name) != std::string::npos) {
                kid->hide();
            }
            root->adoptChild(kid);
        }
        log.calls.clear();
        press(root, 5, 5);
        EXPECT_EQ(log.joined(), std::string("root press, ") + c.expected);
        root->release();
    }
}

// The press handler runs before the focus changes hands: at x = 25 the log has b press, then a
// lost, then b gained. A second press on a gives neither focus call, and a press at x = 60, which
// reaches no child, still takes the focus from a.
TEST(ViewDispatch, FocusMovesOnlyWhenAnotherViewTakesThePress) {
    struct FocusCase {
        const char* name;
        int secondX;
        const char* expected;
    };
    // a lies at x 0..10, b at x 20..30; the first press always goes to a.
    const FocusCase cases[] = {
        {"second press on the focus child", 5, "a press"},
        {"press on another child", 25, "b press, a lost, b gained"},
        {"press on no child", 60, "a lost"},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLog log;
        auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
        auto* a = new ProbeView("a", {0, 0, 10, 10}, &log);
        auto* b = new ProbeView("b", {20, 0, 30, 10}, &log);
        a->takesPress = b->takesPress = true;
        root->adoptChild(a);
        root->adoptChild(b);
        press(root, 5, 5);
        log.calls.clear();
        press(root, c.secondX, 5);
        EXPECT_EQ(log.joined(), std::string("root press, ") + c.expected);
        root->release();
    }
}

// page does not set takesPress, yet it becomes root's focus child because knob inside it took the
// press. The focus is thus a chain of focusChild pointers, from root to page to knob.
TEST(ViewDispatch, FocusLossRunsDownTheChainOfFocusChildren) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
    auto* page = new ProbeView("page", {0, 0, 50, 50}, &log);
    auto* knob = new ProbeView("knob", {0, 0, 10, 10}, &log);
    auto* other = new ProbeView("other", {60, 60, 70, 70}, &log);
    knob->takesPress = other->takesPress = true;
    page->adoptChild(knob);
    root->adoptChild(page);
    root->adoptChild(other);
    press(root, 5, 5);
    EXPECT_TRUE(page->focused);
    EXPECT_TRUE(knob->focused);
    log.calls.clear();

    // The point lies outside page and knob. The outer link is told of the loss first, and page's
    // own focusChild must be cleared as well, or page would go on pointing at a view without the
    // focus.
    press(root, 65, 65);
    EXPECT_EQ(log.joined(), "root press, other press, page lost, knob lost, other gained");
    EXPECT_EQ(page->focusChild, nullptr);

    log.calls.clear();
    root->dropFocus(&noContext);
    EXPECT_EQ(log.joined(), "other lost");
    EXPECT_EQ(root->focusChild, nullptr);
    root->release();
}

// The press handler pumps messages; here it removes the very view being
// pressed, as a popup closing under the pointer does.
TEST(ViewDispatch, AViewRemovingItselfDuringItsPressIsDestroyedAfterDispatch) {
    // Both answers must give the same log. below would take a press at (5, 5), but it is not asked
    // even when popup declines: the walk ends once the visited child has left the list.
    for (bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "declined");
        ProbeLog log;
        auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
        auto* below = new ProbeView("below", {0, 0, 50, 50}, &log);
        auto* popup = new ProbeView("popup", {0, 0, 50, 50}, &log);
        below->takesPress = true;
        popup->takesPress = taken;
        // self->name is read after the removal, so removeChild must not destroy the view yet. In
        // the log, "popup destroyed" follows "popup removed" for that reason.
        popup->onPress = [&log](ProbeView* self) {
            self->parent->removeChild(self);
            log.add(self->name, "removed");
        };
        root->adoptChild(below);
        root->adoptChild(popup);
        log.calls.clear();

        EXPECT_EQ(press(root, 5, 5), taken);
        EXPECT_EQ(log.joined(), "root press, popup press, popup removed, popup destroyed");
        EXPECT_EQ(root->focusChild, nullptr);
        EXPECT_FALSE(root->hasChild(popup));
        root->release();
    }
}

// A popup closing from inside one of its items' handlers takes the item and
// itself out of the tree: the dispatch is still running inside both, and each
// must outlive the call it is in. Each walk over the children is exercised,
// and the move that goes straight to the tracked child.
TEST(ViewDispatch, AHandlerRemovingItsViewAndThatViewsParentLeavesBothAliveUntilItReturns) {
    using Hook = std::function<void(ProbeView*)> ProbeView::*;
    const PointPayload pt = {5, 5};
    // hook is a pointer to member that picks which of item's handlers does the removing, and
    // dispatch starts the matching walk. calls is the start of the log; what follows it is the
    // same for each case.
    struct NestedCase {
        const char* name;
        Hook hook;
        bool taken;
        std::function<bool(View*)> dispatch;
        const char* calls;
    };
    const NestedCase cases[] = {
        {"press taken", &ProbeView::onPress, true, [&](View* root) { return root->mouseDown(&noContext, &pt); },
         "root press, popup press, item press, "},
        {"press declined", &ProbeView::onPress, false, [&](View* root) { return root->mouseDown(&noContext, &pt); },
         "root press, popup press, item press, "},
        {"double click", &ProbeView::onDouble, true,
         [&](View* root) { return root->doubleClick(&noContext, &pt, false); },
         "root double, popup double, item double, "},
        {"move", &ProbeView::onMove, true, [&](View* root) { return root->mouseMove(&noContext, &pt); },
         "root move, popup move, item move, "},
        {"move while both track it", &ProbeView::onMove, true,
         [](View* root) {
             View* popup = root->children.next->child;
             // Tracking is set by hand on both levels, and (80, 80) lies outside popup, which ends
             // at 50, and item, which ends at 10. The move can reach item through the trackedChild
             // pointers but not through a hit test.
             root->trackedChild = popup;
             popup->trackedChild = popup->children.next->child;
             const PointPayload away = {80, 80};
             return root->mouseMove(&noContext, &away);
         },
         "root move, popup move, item move, "},
        {"update", &ProbeView::onUpdate, false,
         [](View* root) {
             // An update leaves no log entry of its own, hence the empty calls, and the fixed
             // false below matches the case's taken value.
             root->update();
             return false;
         },
         ""},
    };
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLog log;
        auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
        auto* popup = new ProbeView("popup", {0, 0, 50, 50}, &log);
        auto* item = new ProbeView("item", {0, 0, 10, 10}, &log);
        item->takesPress = item->takesDouble = item->takesMove = c.taken;
        // closing is fetched before the removal because it is still needed afterwards. Both names
        // are read after their views have left the tree, while the calls into both are still
        // running.
        item->*c.hook = [&log](ProbeView* self) {
            View* closing = self->parent;
            closing->removeChild(self);
            log.add(self->name, "removed");
            closing->parent->removeChild(closing);
            log.add(static_cast<ProbeView*>(closing)->name, "removed");
        };
        popup->adoptChild(item);
        root->adoptChild(popup);
        log.calls.clear();

        EXPECT_EQ(c.dispatch(root), c.taken);
        EXPECT_EQ(log.joined(), std::string(c.calls) + "item removed, popup removed, item destroyed, popup destroyed");
        EXPECT_EQ(root->children.next, nullptr);
        // A taken press or move still reports true up to root, which must not then store the
        // removed popup as its focus or tracked child.
        EXPECT_EQ(root->focusChild, nullptr);
        EXPECT_EQ(root->trackedChild, nullptr);
        root->release();
    }
}

// Children a, b, c (newest first); b's update hook changes the list once.
// The walk goes on after b wherever b now is, and ends when b is gone.
TEST(ViewDispatch, TheUpdateWalkGoesOnAfterTheVisitedChildWhateverItsHookChanged) {
    struct ChangeCase {
        const char* name;
        std::function<void(View* root, ProbeView* kids[3], ProbeLog* log)> change;
        const char* calls;
    };
    // If b removes a, the walk still goes on to c; if b removes itself, c is not visited. When all
    // the children go, b is destroyed last, because the visit in progress still holds it.
    const ChangeCase cases[] = {
        {"nothing", [](View*, ProbeView**, ProbeLog*) {}, "a, b, c"},
        {"removes the next child", [](View* root, ProbeView** kids, ProbeLog*) { root->removeChild(kids[2]); },
         "a, b, c destroyed"},
        {"removes the child before it", [](View* root, ProbeView** kids, ProbeLog*) { root->removeChild(kids[0]); },
         "a, b, a destroyed, c"},
        {"adds a child in front",
         [](View* root, ProbeView**, ProbeLog* log) {
             root->adoptChild(new ProbeView("d", {0, 0, 10, 10}, log));
         },
         "a, b, c"},
        {"removes itself", [](View* root, ProbeView** kids, ProbeLog*) { root->removeChild(kids[1]); },
         "a, b, b destroyed"},
        {"removes every child", [](View* root, ProbeView**, ProbeLog*) { root->removeAllChildren(); },
         "a, b, a destroyed, c destroyed, b destroyed"},
        {"moves itself to the front",
         [](View* root, ProbeView** kids, ProbeLog*) {
             // The extra reference keeps b alive through removeChild, and adoptChild takes it
             // over. The list is then b, a, c, so the walk meets a for the second time: a, b, a,
             // c.
             kids[1]->refCount += 1;
             root->removeChild(kids[1]);
             root->adoptChild(kids[1]);
         },
         "a, b, a, c"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLog log;
        auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
        ProbeView* kids[3] = {new ProbeView("a", {0, 0, 10, 10}, &log), new ProbeView("b", {0, 0, 10, 10}, &log),
                              new ProbeView("c", {0, 0, 10, 10}, &log)};
        // Adopting c, b, a in that order makes a the newest, so the update visits the children in
        // array order.
        for (int i = 2; i >= 0; --i) {
            root->adoptChild(kids[i]);
        }
        bool changed = false;
        for (ProbeView* kid : kids) {
            // kid is captured by value because the loop variable is gone by the time update runs.
            // The names captured by reference outlive that call, and changed limits the change to
            // b's first visit.
            kid->onUpdate = [&, kid](ProbeView* self) {
                log.calls.push_back(self->name);
                if (kid == kids[1] && !changed) {
                    changed = true;
                    c.change(root, kids, &log);
                }
            };
        }
        log.calls.clear();
        root->update();
        EXPECT_EQ(log.joined(), c.calls);
        root->removeAllChildren();
        root->release();
    }
}

TEST(ViewDispatch, AFocusChildRemovedByAnotherPressLosesNothingTwice) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
    auto* a = new ProbeView("a", {0, 0, 10, 10}, &log);
    auto* b = new ProbeView("b", {20, 0, 30, 10}, &log);
    a->takesPress = b->takesPress = true;
    root->adoptChild(a);
    root->adoptChild(b);
    press(root, 5, 5);
    // a has the focus when b's handler removes it. No call is running inside a, so it is destroyed
    // at once, and root must forget it: the log has b gained but no a lost.
    b->onPress = [a](ProbeView* self) { self->parent->removeChild(a); };
    log.calls.clear();
    press(root, 25, 5);
    EXPECT_EQ(log.joined(), "root press, b press, a destroyed, b gained");
    root->release();
}

TEST(ViewDispatch, DoubleClicksStopAtTheFirstTakerAndLeaveTheFocus) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
    auto* a = new ProbeView("a", {0, 0, 50, 50}, &log);
    auto* b = new ProbeView("b", {0, 0, 50, 50}, &log);
    auto* c = new ProbeView("c", {0, 0, 50, 50}, &log);
    a->takesDouble = true;
    for (View* v : {a, b, c}) {
        root->adoptChild(v);
    }
    log.calls.clear();
    const PointPayload pt = {5, 5};
    // The last argument turns the logged call into a right double. a was adopted first, so it is
    // asked last, after c and b have declined.
    EXPECT_TRUE(root->doubleClick(&noContext, &pt, true));
    EXPECT_EQ(log.joined(), "root right double, c right double, b right double, a right double");
    EXPECT_EQ(root->focusChild, nullptr);
    a->takesDouble = false;
    EXPECT_FALSE(root->doubleClick(&noContext, &pt, false));
    root->release();
}

TEST(ViewDispatch, ATrackedChildKeepsGettingMovesUntilItLetsGo) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
    auto* a = new ProbeView("a", {0, 0, 10, 10}, &log);
    auto* b = new ProbeView("b", {50, 50, 60, 60}, &log);
    a->takesMove = b->takesMove = true;
    root->adoptChild(a);
    root->adoptChild(b);
    auto move = [&](int x, int y) {
        const PointPayload pt = {x, y};
        log.calls.clear();
        const bool taken = root->mouseMove(&noContext, &pt);
        return std::string(taken ? "taken: " : "free: ") + log.joined();
    };
    EXPECT_EQ(move(5, 5), "taken: root move, a move");
    EXPECT_EQ(root->trackedChild, a);
    EXPECT_EQ(move(55, 55), "taken: root move, a move") << "outside a, but a still tracks";
    a->takesMove = false;
    // a is offered the move first as the tracked child and declines. The walk over the children
    // under the pointer then finds b, which takes over the tracking.
    EXPECT_EQ(move(55, 55), "taken: root move, a move, b move");
    EXPECT_EQ(root->trackedChild, b);
    // b would still take the move, but a hidden view is not offered it even while tracked, and
    // root lets go of it.
    b->hide();
    EXPECT_EQ(move(55, 55), "free: root move");
    EXPECT_EQ(root->trackedChild, nullptr);
    root->release();
}

} // namespace
