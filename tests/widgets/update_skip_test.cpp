// The root's update leaves out work that would do nothing: the walk while no
// view of a class with its own update exists, and the search for dirty views
// while no view was marked since the last search found none. Whatever can
// make a view need a repaint must still reach the next update.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "probe_view.h"
#include "widgets/bevel.h"
#include "widgets/control.h"
#include "widgets/image_knob.h"
#include "widgets/image_view.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/push_button.h"
#include "widgets/radio_group.h"
#include "widgets/slider.h"
#include "widgets/text_box.h"
#include "widgets/toggle_button.h"
#include "widgets/update_hooks.h"

namespace {

// A root of plain views: page (0, 0, 50, 50) holding item (10, 10, 20, 20),
// and a control at (60, 0, 70, 10). None has an update of its own. A spare
// view outside the tree stays dirty. Two updates: everything drawn, then
// found clean.
struct PlainTree {
    PlainTree() {
        const Rect r = {0, 0, 100, 100};
        root = new View(&r, nullptr, nullptr);
        root->canvas = canvas;
        const Rect pageRect = {0, 0, 50, 50};
        page = new View(&pageRect, nullptr, nullptr);
        const Rect itemRect = {10, 10, 20, 20};
        item = new View(&itemRect, nullptr, nullptr);
        const Rect controlRect = {60, 0, 70, 10};
        control = new Control(&controlRect, nullptr, 0, 1);
        page->adoptChild(item);
        root->adoptChild(page);
        root->adoptChild(control);
        root->update();
        root->update();
        canvas->presents.clear();
    }
    ~PlainTree() {
        root->release();
        spare->release();
    }

    PresentLog* canvas = new PresentLog;
    const Rect spareRect = {0, 0, 5, 5};
    View* spare = new View(&spareRect, nullptr, nullptr);
    View* root;
    View* page;
    View* item;
    Control* control;
};

TEST(UpdateSkip, EveryWayOfNeedingARepaintReachesTheNextUpdate) {
    struct MarkCase {
        const char* name;
        std::function<void(PlainTree&)> mark;
        std::vector<Rect> presents;
    };
    const std::vector<Rect> item = {{10, 10, 19, 19}};
    const MarkCase cases[] = {
        {"nothing", [](PlainTree&) {}, {}},
        {"a view deep down marked", [](PlainTree& t) { t.item->dirty = true; }, item},
        {"a flag copied from a dirty one", [](PlainTree& t) { t.item->dirty = t.spare->dirty; }, item},
        {"a new view added deep down",
         [](PlainTree& t) {
             const Rect r = {1, 1, 3, 3};
             t.item->adoptChild(new View(&r, nullptr, nullptr));
         },
         {{11, 11, 12, 12}}},
        {"a value set", [](PlainTree& t) { t.control->setValue(0.5f); }, {{60, 0, 69, 9}}},
        {"an area invalidated",
         [](PlainTree& t) {
             const Rect r = {12, 12, 13, 13};
             t.root->invalidate(&r);
         },
         {{0, 0, 99, 99}, {0, 0, 99, 99}}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlainTree t;
        c.mark(t);
        t.root->update();
        EXPECT_EQ(t.canvas->presents, c.presents);
        t.canvas->presents.clear();
        t.root->update();
        EXPECT_TRUE(t.canvas->presents.empty()) << "drawn once only";
    }
}

// A view marked while hidden needs no repaint until it is shown again.
TEST(UpdateSkip, AHiddenViewMarkedIsRepaintedWhenShown) {
    PlainTree t;
    t.page->hide();
    t.item->dirty = true;
    t.root->update();
    EXPECT_TRUE(t.canvas->presents.empty());
    t.root->update();
    t.page->show();
    t.root->update();
    EXPECT_EQ(t.canvas->presents, (std::vector<Rect>{{0, 0, 49, 49}}));
}

// A view with an update of its own, deep in a tree of plain ones, gets every
// update; what it marks is repainted by the same update.
TEST(UpdateSkip, AnUpdateHookDeepDownRunsOnEveryUpdate) {
    ProbeLog log;
    PlainTree t;
    auto* probe = new ProbeView("probe", {0, 0, 5, 5}, &log);
    t.item->adoptChild(probe);
    t.root->update();
    t.canvas->presents.clear();
    log.calls.clear();
    int updates = 0;
    probe->onUpdate = [&](ProbeView*) {
        if (++updates == 3) {
            t.control->dirty = true;
        }
    };
    for (int i = 0; i < 3; ++i) {
        t.root->update();
    }
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(t.canvas->presents, (std::vector<Rect>{{60, 0, 69, 9}}));
    EXPECT_EQ(log.joined(), "");
}

// Only the toolkit's own classes, exactly, are known to keep the base
// update; the walk goes on for any other, a subclass that adds nothing
// included. Each of them must be recognised on every target, or the walk
// would never be left out.
TEST(UpdateSkip, OnlyTheToolkitsOwnClassesAreKnownToKeepTheBaseUpdate) {
    struct SamePanel : Panel {
        using Panel::Panel;
    };
    const Rect r = {0, 0, 10, 10};
    ProbeLog log;
    using Make = std::function<View*()>;
    struct KindCase {
        const char* name;
        Make make;
        bool mayOverride;
    };
    const KindCase cases[] = {
        {"View", [&] { return new View(&r, nullptr, nullptr); }, false},
        {"Panel", [&] { return new Panel(&r); }, false},
        {"Bevel", [&] { return new Bevel(&r); }, false},
        {"ImageView", [&] { return new ImageView(&r); }, false},
        {"Control", [&] { return new Control(&r, nullptr, 0, 1); }, false},
        {"Label", [&] { return new Label(&r, "label"); }, false},
        {"TextBox", [&] { return new TextBox(&r, "text"); }, false},
        {"Knob", [&] { return new Knob(&r, nullptr, 0, 1); }, false},
        {"ImageKnob", [&] { return new ImageKnob(&r, nullptr, 0, 1); }, false},
        {"Slider", [&] { return new Slider(&r, nullptr, 0, 1, false); }, false},
        {"PushButton", [&] { return new PushButton(&r, "push", nullptr, 0); }, false},
        {"ToggleButton", [&] { return new ToggleButton(&r, "toggle", nullptr, 0); }, false},
        {"PopupButton", [&] { return new PopupButton(&r, nullptr, nullptr, 0); }, false},
        {"RadioGroup", [&] { return new RadioGroup(&r, nullptr, 0); }, false},
        {"a subclass adding nothing", [&] { return new SamePanel(&r); }, true},
        {"a class with its own update", [&] { return new ProbeView("p", r, &log); }, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        View* view = c.make();
        EXPECT_EQ(mayOverrideUpdate(*view), c.mayOverride);
        view->release();
    }
}

} // namespace
