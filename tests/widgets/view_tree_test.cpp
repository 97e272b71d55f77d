// Building the tree: bounds, references, draw order, removal and repaint.
#include <gtest/gtest.h>

#include "probe_view.h"

namespace {

// The grandchild joins while its parent is still unattached, so the later adoption of the child
// has to move both. The grandchild starts at {2, 3, 4, 5}, stays there because the child sits at
// 0, 0, and then shifts by 100, 50 to {102, 53, 104, 55}.
TEST(ViewTree, AdoptionMakesBoundsAbsoluteDownTheWholeSubtree) {
    ProbeLog log;
    auto* parent = new ProbeView("parent", {100, 50, 300, 200}, &log);
    auto* child = new ProbeView("child", {0, 0, 10, 10}, &log);
    auto* grandchild = new ProbeView("grandchild", {2, 3, 4, 5}, &log);
    // The backdrop is asked for before either adoption, so it ends at the child's final bounds
    // only if the adoption shifts it as well.
    View* childBackdrop = child->backdrop();
    child->adoptChild(grandchild);
    parent->adoptChild(child);

    EXPECT_EQ(child->bounds, (Rect{100, 50, 110, 60}));
    EXPECT_EQ(grandchild->bounds, (Rect{102, 53, 104, 55}));
    EXPECT_EQ(childBackdrop->bounds, (Rect{100, 50, 110, 60}));
    EXPECT_EQ(child->parent, parent);
    // Adoption takes over the creator's reference instead of adding one, which is why the test
    // never releases the child or grandchild itself.
    EXPECT_EQ(child->refCount, 1);
    EXPECT_TRUE(child->dirty);
    // This is the last reference to the parent. Its end is logged before that of its child, and so
    // on down the tree.
    parent->release();
    EXPECT_EQ(log.joined(), "parent destroyed, child destroyed, grandchild destroyed");
}

TEST(ViewTree, DrawsOldestFirstAndSkipsHiddenChildren) {
    ProbeLog log;
    ProbeView* root = new ProbeView("root", {0, 0, 50, 50}, &log);
    for (const char* name : {"a", "b", "c"}) {
        root->adoptChild(new ProbeView(name, {0, 0, 50, 50}, &log));
    }
    auto* hidden = new ProbeView("hidden", {0, 0, 50, 50}, &log);
    root->adoptChild(hidden);
    // Hiding comes after adoption, so the view is still in the child list and it is the draw that
    // must pass over it.
    hidden->hide();

    ViewContext ctx = {nullptr, nullptr};
    root->draw(&ctx);
    EXPECT_EQ(log.joined(), "root draw, a draw, b draw, c draw");
    // Drawing clears the flag of a view it draws. The hidden one is skipped and stays dirty, yet
    // needsRepaint must still answer no.
    EXPECT_FALSE(root->dirty);
    EXPECT_TRUE(hidden->dirty);
    EXPECT_FALSE(hidden->needsRepaint()) << "a hidden view never needs a repaint";
    root->release();
}

TEST(ViewTree, RemovingAStrangerReleasesNothing) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 50, 50}, &log);
    auto* child = new ProbeView("child", {0, 0, 10, 10}, &log);
    root->adoptChild(child);
    auto* stranger = new ProbeView("stranger", {0, 0, 10, 10}, &log);
    // With two references, a mistaken release in removeChild would leave a count of 1 to read,
    // instead of destroying the view before the check.
    stranger->refCount += 1; // as if a list elsewhere held it

    root->removeChild(stranger);
    EXPECT_EQ(stranger->refCount, 2);
    EXPECT_TRUE(root->hasChild(child));

    // Adoption left one reference, so this makes two. Removal takes one away, and the release
    // below destroys the child.
    child->refCount += 1; // kept alive to look at it after removal
    root->removeChild(child);
    EXPECT_EQ(child->refCount, 1);
    EXPECT_EQ(child->parent, root) << "removal leaves the parent pointer";
    EXPECT_EQ(root->children.next, nullptr);
    child->release();
    EXPECT_EQ(log.joined(), "child destroyed");
    // One release is for the reference from construction, the other for the one added by hand
    // above.
    stranger->release();
    stranger->release();
    root->release();
}

TEST(ViewTree, RemovingTheMiddleChildKeepsTheOthersInOrder) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 50, 50}, &log);
    ProbeView* kids[3];
    for (int i = 0; i < 3; ++i) {
        // The names come out as a, b and c, matching the indices 0, 1 and 2.
        kids[i] = new ProbeView(std::string(1, char('a' + i)), {0, 0, 5, 5}, &log);
        root->adoptChild(kids[i]);
    }
    root->removeChild(kids[1]);
    // The list held the only reference to b, so removing it logs a destruction. Clearing the log
    // leaves just the draw calls to compare.
    log.calls.clear();
    ViewContext ctx = {nullptr, nullptr};
    root->draw(&ctx);
    EXPECT_EQ(log.joined(), "root draw, a draw, c draw");
    root->removeAllChildren();
    EXPECT_EQ(root->children.next, nullptr);
    root->release();
}

TEST(ViewTree, AChildHeldElsewhereOutlivesItsParent) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 50, 50}, &log);
    auto* kept = new ProbeView("kept", {0, 0, 5, 5}, &log);
    root->addChild(kept); // the creator keeps its own reference
    root->adoptChild(new ProbeView("other", {0, 0, 5, 5}, &log));
    root->release();
    EXPECT_EQ(log.joined(), "root destroyed, other destroyed");
    // addChild had raised the count to 2. The dying root gives back only its own reference, so the
    // test's is left and must be released here.
    EXPECT_EQ(kept->refCount, 1);
    kept->release();
}

// A view in two lists at once: each list holds it by a link of its own,
// and taking it from one, in either order, leaves the other whole.
TEST(ViewTree, AViewInTwoListsAtOnceIsHeldByBoth) {
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "first list first" : "second list first");
        ProbeLog log;
        auto* first = new ProbeView("first", {0, 0, 50, 50}, &log);
        auto* second = new ProbeView("second", {0, 0, 50, 50}, &log);
        auto* shared = new ProbeView("shared", {0, 0, 5, 5}, &log);
        auto* other = new ProbeView("other", {0, 0, 5, 5}, &log);
        first->adoptChild(shared);
        // Added rather than adopted, so the test keeps a reference of its own and releases it at
        // the end of each round.
        second->addChild(other);
        second->addChild(shared);
        // One reference is the creator's, handed over to the first list by adoption. The other was
        // added by the second list.
        EXPECT_EQ(shared->refCount, 2);
        (firstGoesFirst ? first : second)->removeChild(shared);
        EXPECT_FALSE((firstGoesFirst ? first : second)->hasChild(shared));
        EXPECT_TRUE((firstGoesFirst ? second : first)->hasChild(shared));
        // The list it is still in walks it, and takes another child after it.
        first->adoptChild(new ProbeView("later", {0, 0, 5, 5}, &log));
        // Clearing here keeps anything logged while the lists were being set up and changed out of
        // the draw order compared next.
        log.calls.clear();
        ViewContext ctx = {nullptr, nullptr};
        (firstGoesFirst ? second : first)->draw(&ctx);
        EXPECT_EQ(log.joined(),
                  firstGoesFirst ? "second draw, other draw, shared draw" : "first draw, shared draw, later draw");
        log.calls.clear();
        (firstGoesFirst ? second : first)->removeChild(shared);
        // This second removal takes the last reference, whichever list went first.
        EXPECT_EQ(log.joined(), "shared destroyed");
        first->release();
        second->release();
        other->release();
    }
}

// A view meeting the area marks all its visible children; each of them passes
// the area on only if it meets it too.
TEST(ViewTree, InvalidateGoesDownOnlyThroughViewsThatMeetTheArea) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
    auto* left = new ProbeView("left", {0, 0, 40, 40}, &log);
    auto* leftItem = new ProbeView("leftItem", {0, 0, 5, 5}, &log);
    auto* right = new ProbeView("right", {60, 0, 100, 40}, &log);
    auto* rightItem = new ProbeView("rightItem", {0, 0, 5, 5}, &log);
    auto* hidden = new ProbeView("hidden", {0, 0, 40, 40}, &log);
    // The items are placed relative to their panels. After all adoptions leftItem is at {0, 0, 5,
    // 5} and rightItem at {60, 0, 65, 5}.
    left->adoptChild(leftItem);
    right->adoptChild(rightItem);
    for (View* v : {left, right, hidden}) {
        root->adoptChild(v);
    }
    hidden->hide();
    ViewContext ctx = {nullptr, nullptr};
    // New views start dirty. Drawing once clears the visible ones, so flags found set later come
    // from invalidate alone.
    root->draw(&ctx);
    // The draw skipped the hidden view, so its flag is still set from construction and has to be
    // cleared by hand.
    hidden->dirty = false;

    const Rect area = {5, 5, 40, 20}; // touches leftItem's corner, nothing of right
    root->invalidate(&area);
    EXPECT_TRUE(root->dirty);
    EXPECT_TRUE(left->dirty);
    EXPECT_TRUE(leftItem->dirty);
    // The root marks right as one of its visible children. Right begins at x 60, beyond the area's
    // edge at 40, so it does not pass the area on to rightItem.
    EXPECT_TRUE(right->dirty);
    EXPECT_FALSE(rightItem->dirty);
    EXPECT_FALSE(hidden->dirty);
    root->release();
}

// The root's update draws only dirty subtrees and presents each repainted
// child by itself; a child covering the whole root joins the accumulator and
// is presented once by update.
struct RepaintCase {
    const char* name;
    // Indices into the kids array below: 0 is cover, 1 is small, 2 is corner.
    std::vector<int> dirtyChildren;
    // Presented rectangles include their last column and row, so bounds of {10, 10, 20, 20} appear
    // as {10, 10, 19, 19}. The order counts too: corner is expected before small, although small
    // was adopted first.
    std::vector<Rect> presents;
    const char* drawn;
};

TEST(ViewTree, UpdatePresentsExactlyWhatWasRepainted) {
    const RepaintCase cases[] = {
        {"nothing dirty", {}, {}, ""},
        {"one child", {1}, {{10, 10, 19, 19}}, "small draw"},
        {"two children apart", {1, 2}, {{40, 0, 49, 9}, {10, 10, 19, 19}}, "corner draw, small draw"},
        {"a child covering the root", {0}, {{0, 0, 99, 99}}, "cover draw"},
    };
    for (const RepaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLog log;
        auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
        auto* canvas = new PresentLog;
        root->canvas = canvas;
        ProbeView* kids[3] = {new ProbeView("cover", {0, 0, 100, 100}, &log),
                              new ProbeView("small", {10, 10, 20, 20}, &log),
                              new ProbeView("corner", {40, 0, 50, 10}, &log)};
        for (ProbeView* kid : kids) {
            root->adoptChild(kid);
        }
        root->update(); // everything is new, so the whole root is drawn
        // The loop below would pass on an empty list, so a first update that presented nothing has
        // to fail here.
        ASSERT_FALSE(canvas->presents.empty());
        // How many presents the first update makes is left open, but each must cover the whole
        // root.
        for (const Rect& r : canvas->presents) {
            EXPECT_EQ(r, (Rect{0, 0, 99, 99}));
        }
        canvas->presents.clear();
        log.calls.clear();

        for (int i : c.dirtyChildren) {
            // Setting the flag directly marks this child alone. invalidate on the root would mark
            // its other visible children too.
            kids[i]->dirty = true;
        }
        root->update();
        EXPECT_EQ(canvas->presents, c.presents);
        EXPECT_EQ(log.joined(), c.drawn);
        root->release();
    }
}

TEST(ViewTree, ABackdropMakesTheWholeViewRedrawWhenAnythingInsideIsDirty) {
    ProbeLog log;
    auto* root = new ProbeView("root", {0, 0, 100, 100}, &log);
    auto* canvas = new PresentLog;
    root->canvas = canvas;
    auto* panel = new ProbeView("panel", {10, 10, 60, 60}, &log);
    auto* item = new ProbeView("item", {5, 5, 15, 15}, &log);
    panel->adoptChild(item);
    root->adoptChild(panel);
    // Called for its effect only: from here on the panel has a backdrop.
    panel->backdrop();
    root->update();
    canvas->presents.clear();
    log.calls.clear();

    item->dirty = true;
    root->update();
    EXPECT_EQ(log.joined(), "panel draw, item draw");
    // The present covers the panel, not just the item, whose own absolute area is {15, 15, 25,
    // 25}.
    EXPECT_EQ(canvas->presents, (std::vector<Rect>{{10, 10, 59, 59}}));
    root->release();
}

TEST(ViewTree, ModalIdleClimbsToTheRootsOwner) {
    struct CountingOwner final : ModalOwner {
        void modalIdle() override { ++passes; }
        int passes = 0;
    } editor;
    const Rect r = {0, 0, 10, 10};
    // Only the root is given an owner. The other views pass null, so a call on the leaf has to
    // climb through middle to reach it.
    auto* root = new View(&r, nullptr, &editor);
    auto* leaf = new View(&r, nullptr, nullptr);
    auto* middle = new View(&r, nullptr, nullptr);
    middle->adoptChild(leaf);
    leaf->modalIdle();
    EXPECT_EQ(editor.passes, 0) << "a subtree not under the root has no owner to ask";
    root->adoptChild(middle);
    leaf->modalIdle();
    EXPECT_EQ(editor.passes, 1);
    // Both adoptions handed their references over, so this one release ends all three views. The
    // owner is a local object and outlives them.
    root->release();
}

} // namespace
