// Radio groups and popup buttons: choosing by press, opening and closing by
// focus, the popup in front of the panel, and what closing reports.
#include <gtest/gtest.h>

#include <vector>

#include "control_harness.h"
#include "draw/canvas.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/popup_listener.h"
#include "widgets/radio_group.h"

namespace {

std::vector<View*> childrenOf(const View* view) {
    std::vector<View*> found;
    for (View::ChildLink* link = view->children.next; link; link = link->next) {
        found.insert(found.begin(), link->child);
    }
    return found;
}

// Items in a column, 10 pixels high each, in the order they are added.
RadioGroup* makeGroup(const Rect& bounds, ControlListener* listener, int items) {
    auto* group = new RadioGroup(&bounds, listener, 0);
    for (int i = 0; i < items; ++i) {
        const Rect item = {0, 10 * i, bounds.right - bounds.left, 10 * i + 9};
        group->adoptChild(new View(&item, nullptr, nullptr));
    }
    return group;
}

TEST(RadioGroup, APressOnAChildReportsItsIndexInTheOrderAdded) {
    RecordingListener listener;
    const Rect bounds = {10, 10, 60, 50};
    RadioGroup* group = makeGroup(bounds, &listener, 3);
    childrenOf(group)[0]->hide(); // hidden items count all the same
    ViewContext ctx = {nullptr, nullptr};
    const PointPayload last = {30, 35};
    const PointPayload first = {30, 12};
    const PointPayload empty = {30, 48};
    EXPECT_TRUE(group->mouseDown(&ctx, &last));
    EXPECT_TRUE(group->mouseDown(&ctx, &first));
    EXPECT_EQ(listener.values, (std::vector<float>{2.0f, 0.0f}));
    EXPECT_TRUE(group->mouseDown(&ctx, &empty)) << "taken, and nothing changes";
    EXPECT_EQ(listener.values.size(), 2u);
    EXPECT_EQ(group->getValue(), 0.0f);
    group->release();
}

// Builds a five-item list under the button each time it opens, and drops it
// when it closes, as the editor's list builders do.
class ListBuilder : public PopupListener {
  public:
    void popupChanged(ViewContext*, PopupButton* button) override {
        ++calls;
        if (!button->focused) {
            button->setPopup(nullptr);
            return;
        }
        const Rect under = {button->bounds.left, button->bounds.bottom, button->bounds.right,
                            button->bounds.bottom + 50};
        RadioGroup* group = makeGroup(under, button, 5);
        const Rect all = {0, 0, under.right - under.left, 50};
        auto* panel = new Panel(&all);
        panel->filled = true;
        panel->fillColor = 0x00FFFFFF;
        group->backdrop()->adoptChild(panel);
        button->setPopupAndRelease(group);
        built = group;
    }
    int calls = 0;
    View* built = nullptr;
};

class PopupButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        // A dark view under everything, and a button whose list covers part
        // of a second control.
        const Rect all = {0, 0, 200, 120};
        auto* floor = new Panel(&all);
        floor->filled = true;
        floor->fillColor = 0x00202020;
        panel.root->adoptChild(floor);
        const Rect buttonBounds = {20, 10, 80, 22};
        button = new PopupButton(&buttonBounds, &builder, &listener, 7);
        panel.root->adoptChild(button);
        const Rect otherBounds = {20, 40, 80, 60};
        other = new PopupButton(&otherBounds, nullptr, &otherListener, 8);
        panel.root->adoptChild(other);
        panel.repaint();
    }
    void click(int x, int y) { panel.gesture({PanelHarness::down(x, y), PanelHarness::up(x, y)}); }

    PanelHarness panel;
    ListBuilder builder;
    RecordingListener listener;
    RecordingListener otherListener;
    PopupButton* button = nullptr;
    PopupButton* other = nullptr;
};

// The fourth item lies at y 52 to 61.
TEST_F(PopupButtonTest, PressDragAndReleaseOnAnItemChoosesItAndCloses) {
    panel.gesture(
        {PanelHarness::down(50, 16), PanelHarness::down(50, 30), PanelHarness::down(50, 56), PanelHarness::up(50, 56)});
    EXPECT_EQ(button->getValue(), 3.0f);
    EXPECT_EQ(listener.values, (std::vector<float>{3.0f})) << "one report, at the close";
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_FALSE(button->focused);
    EXPECT_FALSE(panel.root->hasChild(builder.built));
    EXPECT_EQ(builder.calls, 2);
}

TEST_F(PopupButtonTest, AClickOpensAndASecondClickClosesWithTheValueUnchanged) {
    button->setValue(2.0f);
    click(50, 16);
    ASSERT_NE(button->popup, nullptr);
    EXPECT_TRUE(button->popup->visible);
    EXPECT_TRUE(button->focused);
    EXPECT_EQ(panel.root->children.next->child, button->popup) << "in front of everything";
    EXPECT_TRUE(listener.values.empty());

    click(50, 16);
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_EQ(listener.values, (std::vector<float>{2.0f}));
    EXPECT_FALSE(button->focused);
}

// Open, the list is offered presses first, even over another control.
TEST_F(PopupButtonTest, AnOpenListTakesPressesOverTheViewsBelowIt) {
    click(50, 16);
    click(50, 45); // the third item, over the other button
    EXPECT_EQ(listener.values, (std::vector<float>{2.0f}));
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_FALSE(other->focused) << "the other button never saw the press";
    EXPECT_EQ(builder.calls, 2);
}

TEST_F(PopupButtonTest, APressElsewhereClosesTheListAndGoesOn) {
    click(50, 16);
    click(150, 100);
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_EQ(listener.values, (std::vector<float>{0.0f}));
}

// A right press opens the list without tracking; it stays open.
TEST_F(PopupButtonTest, ARightPressOpensTheListAndLeavesItOpen) {
    panel.gesture({PanelHarness::at(50, 16, false, {}, true)});
    ASSERT_NE(button->popup, nullptr);
    EXPECT_TRUE(button->popup->visible);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(PopupButtonTest, WhatTheListCoveredIsRepaintedWhenItCloses) {
    const std::vector<std::uint32_t> before = panel.screen();
    click(50, 16);
    panel.repaint();
    const std::vector<std::uint32_t> open = panel.screen();
    EXPECT_EQ(open[30 * 200 + 50] & 0xFFFFFF, 0xFFFFFFu) << "the list shows";
    click(150, 100);
    panel.repaint();
    EXPECT_EQ(panel.screen(), before);
}

// Destroying an open button takes its list out of the root.
TEST_F(PopupButtonTest, AButtonGoingAwayTakesItsListWithIt) {
    click(50, 16);
    View* list = button->popup;
    ASSERT_TRUE(panel.root->hasChild(list));
    panel.root->removeChild(button);
    EXPECT_FALSE(panel.root->hasChild(list));
}

} // namespace
