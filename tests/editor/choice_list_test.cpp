// The item lists of parameter choices: where they open, what they hold and
// what closing them reports.
#include <gtest/gtest.h>

#include <cstdlib>

#include "draw/font.h"
#include "panel_fixture.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/radio_group.h"

namespace {

std::vector<View*> childrenOf(const View* view) {
    std::vector<View*> found;
    for (View::ChildLink* link = view->children.next; link; link = link->next) {
        found.insert(found.begin(), link->child);
    }
    return found;
}

void expectBounds(const View* view, const Rect& r) {
    EXPECT_EQ(view->bounds.left, r.left);
    EXPECT_EQ(view->bounds.top, r.top);
    EXPECT_EQ(view->bounds.right, r.right);
    EXPECT_EQ(view->bounds.bottom, r.bottom);
}

class ChoiceListTest : public PanelFixture {
  protected:
    // A choice of the panel's kind at the given window bounds.
    PopupButton* addChoiceAt(const Rect& bounds, int index) {
        auto* button = new PopupButton(&bounds, &editor->choiceListBuilder, &editor->parameterListener, index);
        editor->rootView->adoptChild(button);
        return button;
    }
    // A click on the button opens its list and leaves it open.
    RadioGroup* open(PopupButton* button) {
        click((button->bounds.left + button->bounds.right) / 2, (button->bounds.top + button->bounds.bottom) / 2);
        editor->idle();
        auto* list = dynamic_cast<RadioGroup*>(button->popup);
        EXPECT_NE(list, nullptr);
        if (list) {
            EXPECT_TRUE(list->visible);
            EXPECT_EQ(editor->rootView->children.next->child, list) << "in front of everything";
        }
        return list;
    }
    std::vector<std::string> itemTexts(const RadioGroup* list) {
        std::vector<std::string> texts;
        for (View* item : childrenOf(list)) {
            texts.push_back(static_cast<Label*>(item)->text);
        }
        return texts;
    }
    std::vector<float> sentValues(int index) const {
        const std::string call = "changeParameter(" + std::to_string(index) + ", ";
        std::vector<float> values;
        for (const std::string& line : logged(call)) {
            values.push_back(std::strtof(line.c_str() + call.size(), nullptr));
        }
        return values;
    }
};

TEST_F(ChoiceListTest, AFiveStepListOpensCentredUnderItsButtonInTwoColumns) {
    PopupButton* button = addChoiceAt({20, 130, 100, 142}, 9);
    RadioGroup* list = open(button);
    ASSERT_NE(list, nullptr);
    expectBounds(list, {0, 142, 120, 180});
    EXPECT_EQ(list->listener, button);

    const std::vector<View*> behind = childrenOf(list->backdrop());
    ASSERT_EQ(behind.size(), 1u);
    auto* panel = dynamic_cast<Panel*>(behind[0]);
    ASSERT_NE(panel, nullptr);
    expectBounds(panel, {0, 142, 120, 180});
    EXPECT_TRUE(panel->filled);
    EXPECT_EQ(panel->fillColor, colorGrey10);
    EXPECT_TRUE(panel->framed);
    EXPECT_EQ(panel->frameColor, colorGrey57);

    const std::vector<View*> items = childrenOf(list);
    ASSERT_EQ(items.size(), 5u);
    const Rect cells[] = {
        {1, 143, 60, 155}, {60, 143, 119, 155}, {1, 155, 60, 167}, {60, 155, 119, 167}, {1, 167, 60, 179}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* item = dynamic_cast<Label*>(items[i]);
        ASSERT_NE(item, nullptr);
        expectBounds(item, cells[i]);
        EXPECT_EQ(item->text, synth.engine().choiceText(9, static_cast<float>(i / 4.0)));
        EXPECT_EQ(item->font, &smallFont);
        EXPECT_EQ(item->textColor, colorAccent);
        EXPECT_EQ(item->hAlign, 1);
        EXPECT_FALSE(item->background->body);
        EXPECT_EQ(item->highlightColor, 0x00FFFFFFu);
        EXPECT_EQ(item->highlightOpParam, 128);
        EXPECT_TRUE(item->hoverTracking);
    }
    EXPECT_EQ(logged("vendorCommand(CmdChoiceText, parameter 9, value 0.75)").size(), 1u);
}

// The pointer over an item tints it white at half opacity.
TEST_F(ChoiceListTest, AnItemUnderThePointerIsTinted) {
    RadioGroup* list = open(addChoiceAt({20, 130, 100, 142}, 9));
    ASSERT_NE(list, nullptr);
    auto* item = static_cast<Label*>(childrenOf(list)[1]);
    auto pixelAt = [&](int x, int y) {
        std::vector<std::uint32_t> pixels(680 * 420);
        window()->readScreen(pixels.data(), 680, 420);
        return pixels[static_cast<std::size_t>(y) * 680 + x];
    };
    const std::uint32_t plain = pixelAt(61, 144);
    PointPayload over = {70, 150};
    window()->inject(EvMouseMove, &over);
    EXPECT_TRUE(item->hovered);
    editor->idle();
    const std::uint32_t tinted = pixelAt(61, 144);
    for (int shift : {0, 8, 16}) {
        EXPECT_GT((tinted >> shift) & 0xFF, (plain >> shift) & 0xFF);
    }

    PointPayload away = {300, 300};
    window()->inject(EvMouseMove, &away);
    EXPECT_FALSE(item->hovered);
    editor->idle();
    EXPECT_EQ(pixelAt(61, 144), plain);
}

TEST_F(ChoiceListTest, GlideModeItemsFollowTheVoiceMode) {
    PopupButton* button = addChoiceAt({20, 130, 100, 142}, 97);
    synth.automateParameter(89, 0.0f);
    RadioGroup* list = open(button);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(itemTexts(list), (std::vector<std::string>{"Normal", "Fingered", "Afingered"}));
    click(60, 136); // closes
    EXPECT_EQ(button->popup, nullptr);

    synth.automateParameter(89, 1.0f);
    list = open(button);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(itemTexts(list), (std::vector<std::string>{"Follow", "Retain", "Voice"}));
    EXPECT_TRUE(logged("vendorCommand(CmdChoiceText").empty());
}

// The fixed texts cover three items; any further ones are the synthesizer's.
TEST_F(ChoiceListTest, GlideModeItemsPastTheTableAreTheSynthesizers) {
    synth.steps[97] = 5;
    PopupButton* button = addChoiceAt({20, 130, 100, 142}, 97);
    synth.automateParameter(89, 1.0f);
    RadioGroup* list = open(button);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(itemTexts(list),
              (std::vector<std::string>{"Follow", "Retain", "Voice", synth.engine().choiceText(97, 0.75f),
                                        synth.engine().choiceText(97, 1.0f)}));
}

TEST_F(ChoiceListTest, ListsOfNoItemAndOfOneItem) {
    // A continuous parameter has no properties, hence no items.
    RadioGroup* list = open(addChoiceAt({20, 130, 100, 142}, 41));
    ASSERT_NE(list, nullptr);
    expectBounds(list, {0, 142, 120, 144});
    EXPECT_TRUE(childrenOf(list).empty());
    click(300, 300);

    synth.steps[9] = 1;
    list = open(addChoiceAt({200, 130, 280, 142}, 9));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(childrenOf(list).size(), 1u);
    EXPECT_EQ(logged("vendorCommand(CmdChoiceText, parameter 9, value 0)").size(), 1u)
        << "one step: the item's value is 0, not 0 / 0";
}

// A synthesizer reporting a huge step count gets as many items as the window
// has room for below the button.
TEST_F(ChoiceListTest, AListEndsInsideTheWindow) {
    synth.steps[9] = 1000000;
    RadioGroup* list = open(addChoiceAt({20, 130, 100, 142}, 9));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(childrenOf(list).size(), 46u) << "23 rows from y 142";
    EXPECT_EQ(list->bounds.bottom, 142 + 23 * 12 + 2);
    click(300, 300);

    reopen();
    // oct.range's own button ends at y 346: room for 6 rows.
    list = open(static_cast<PopupButton*>(editor->controls[9]));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(childrenOf(list).size(), 12u);
    EXPECT_LE(list->bounds.bottom, 420);
}

TEST_F(ChoiceListTest, EveryCloseReportsTheChoicesItem) {
    synth.automateParameter(9, 0.5f);
    auto* button = static_cast<PopupButton*>(editor->controls[9]);
    ASSERT_NE(open(button), nullptr);
    // oct.range's list: the third item (index 2) is (185, 359) to (244, 371).
    click(200, 365);
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_EQ(sentValues(9), (std::vector<float>{0.5f})) << "the item already chosen";

    ASSERT_NE(open(button), nullptr);
    click(244, 340); // the button again: closes without a choice
    EXPECT_EQ(button->popup, nullptr);
    ASSERT_NE(open(button), nullptr);
    click(600, 20); // anywhere else
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_EQ(sentValues(9), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(logged("vendorCommand(CmdChoiceText, parameter 9, value 0)").size(), 3u)
        << "built afresh at every opening";
}

// The list is as tall as its panel: a press just below the panel lands on
// what the user sees there, here the filter tab, and closes the list too.
TEST_F(ChoiceListTest, APressBelowTheListsPanelReachesTheControlThere) {
    synth.steps[9] = 7;
    PopupButton* button = addChoiceAt({20, 130, 100, 142}, 9);
    RadioGroup* list = open(button);
    ASSERT_NE(list, nullptr);
    expectBounds(list, {0, 142, 120, 192});
    const float before = button->getValue();
    click(46, 210);
    EXPECT_EQ(editor->currentPage, 1);
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_EQ(sentValues(9), (std::vector<float>{before / 6.0f}));
}

// The synthesizer may close the editor while a list follows the pointer:
// the list's loop ends at once and the panel goes with everything in it.
TEST_F(ChoiceListTest, ClosingTheEditorWhileAListIsOpenEndsItsLoop) {
    int idles = 0;
    synth.onIdle = [&] {
        if (++idles == 2) {
            synth.closeEditor();
        }
    };
    drag({{244, 340}, {244, 350}, {244, 360}, {270, 365}});
    EXPECT_EQ(editor->rootView, nullptr);
    EXPECT_EQ(parent.window, nullptr);
    EXPECT_EQ(idles, 2) << "no pass after the close";
    EXPECT_TRUE(logged("changeParameter").empty());
}

} // namespace
