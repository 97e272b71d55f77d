// Values between the panel and the reference synthesizer, both ways, as the
// call log records them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "panel_fixture.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"

namespace {

class ParameterBindingTest : public PanelFixture {
  protected:
    // The values of the changeParameter calls for index, in order.
    std::vector<float> sentValues(int index) const {
        const std::string call = "changeParameter(" + std::to_string(index) + ", ";
        std::vector<float> values;
        for (const std::string& line : logged(call)) {
            values.push_back(std::strtof(line.c_str() + call.size(), nullptr));
        }
        return values;
    }
};

TEST_F(ParameterBindingTest, AKnobDragSendsEachNewValueAndEchoesTheParameter) {
    synth.automateParameter(0, 0.5f);
    synth.clearCallLog();
    // The amp knob covers (131, 82) to (171, 122); 64 pixels up cover its range.
    drag({{151, 110}, {151, 102}, {151, 94}});
    EXPECT_EQ(sentValues(0), (std::vector<float>{0.5f, 0.625f, 0.75f}))
        << "once as the drag starts, then on each pass that moved it";
    EXPECT_EQ(editor->controls[0]->getValue(), 0.75f);
    EXPECT_STREQ(editor->infoLine1->text, parameterName(0).c_str());
    EXPECT_STREQ(editor->infoLine2->text, parameterDisplay(0).c_str());
}

TEST_F(ParameterBindingTest, AChoiceSendsItsItemAsAFractionOfItsSteps) {
    // oct.range has 5 items; its button is (204, 334, 284, 346) and its list
    // opens at (184, 346), the fourth item at (244, 359) to (303, 371).
    drag({{244, 340}, {270, 365}});
    EXPECT_EQ(sentValues(9), (std::vector<float>{0.75f}));
    EXPECT_EQ(editor->controls[9]->getValue(), 3.0f);
    EXPECT_STREQ(editor->infoLine1->text, parameterName(9).c_str());
    EXPECT_STREQ(editor->infoLine2->text, parameterDisplay(9).c_str());
    // The value text follows once the synthesizer tells the editor back.
    EXPECT_EQ(logged("editor: setParameter(9"), (std::vector<std::string>{"editor: setParameter(9, 0.75)"}));
    EXPECT_STREQ(editor->valueLabels[9]->text, parameterDisplay(9).c_str());
}

// A slider that snaps to 3 to 15 steps already holds a fraction; dividing
// it again as if it were an item index would send a quarter of it.
TEST_F(ParameterBindingTest, ASliderWithFewStepsSendsItsValueUnchanged) {
    synth.steps[41] = 5;
    reopen();
    synth.automateParameter(41, 0.0f);
    editor->showPage(1);
    editor->idle();
    // The filter frequency slider is (116, 308, 196, 320): the middle is 0.5.
    click(156, 314);
    EXPECT_EQ(sentValues(41), (std::vector<float>{0.0f, 0.5f})) << "the drag's start, then the jump to the pointer";
}

// osc.A width env.B has no steps: its slider (116, 274, 196, 286) stores
// whatever it is given, yet a drag far past either end, plainly or with
// Shift, sends exactly the end's value and nothing beyond it.
TEST_F(ParameterBindingTest, ASliderDraggedPastItsEndsSendsZeroAndOneAtMost) {
    struct Case {
        const char* name;
        bool shift;
        int farX;
        float end;
    };
    const Case cases[] = {
        {"right", false, 600, 1.0f},
        {"left", false, -300, 0.0f},
        {"right with Shift", true, 2000, 1.0f},
        {"left with Shift", true, -2000, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        synth.automateParameter(20, 0.5f);
        synth.clearCallLog();
        std::vector<HeadlessInput> states;
        for (int x : {156, 176, 196, 230, c.farX, c.farX}) {
            states.push_back(at(x, 280, true));
            states.back().keys.shift = c.shift;
        }
        states.push_back(at(c.farX, 280, false));
        window()->setInput(states.front());
        window()->setTimeline(states.data() + 1, static_cast<int>(states.size()) - 1);
        PointPayload press = {156, 280};
        window()->inject(EvLeftDown, &press);
        const std::vector<float> sent = sentValues(20);
        ASSERT_FALSE(sent.empty());
        for (float v : sent) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        EXPECT_EQ(sent.back(), c.end);
        EXPECT_EQ(editor->controls[20]->getValue(), c.end);
    }
}

// A choice of many items still sends a fraction: item 10 of 21 is 0.5, and
// the value the synthesizer set comes back as it was when the list closes
// without a choice.
TEST_F(ParameterBindingTest, AChoiceOfSixteenOrMoreItemsSendsAFractionToo) {
    synth.steps[9] = 21;
    reopen();
    synth.automateParameter(9, 0.75f);
    synth.clearCallLog();
    auto* button = static_cast<PopupButton*>(editor->controls[9]);
    EXPECT_EQ(button->getValue(), 15.0f);
    // oct.range's button (204, 334, 284, 346): a click opens its list, a
    // second one on the button closes it unchosen.
    click(244, 340);
    ASSERT_NE(button->popup, nullptr);
    click(244, 340);
    EXPECT_EQ(button->popup, nullptr);
    EXPECT_EQ(sentValues(9), (std::vector<float>{0.75f}));
}

// Values the synthesizer gave the panel may lie outside 0..1 (or be no
// number at all); what goes back to it never does.
TEST_F(ParameterBindingTest, ValuesFromTheSynthesizerGoBackWithinZeroToOne) {
    struct Case {
        int index;
        float given;
        float sent;
    };
    // The amp knob (131, 82, 171, 122) and the unstepped slider of
    // parameter 20 (116, 274, 196, 286), pressed with Shift so that the
    // press alone reports the value held.
    const Case cases[] = {{20, 1.5f, 1.0f}, {20, -0.5f, 0.0f}, {20, std::nanf(""), 0.0f}, {0, std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SCOPED_TRACE(c.given);
        // As a synthesizer that does not check its values would tell it.
        editor->setParameter(c.index, c.given);
        synth.clearCallLog();
        const int x = c.index == 0 ? 151 : 156;
        const int y = c.index == 0 ? 102 : 280;
        HeadlessInput states[2] = {at(x, y, true), at(x, y, false)};
        states[0].keys.shift = true;
        window()->setInput(states[0]);
        window()->setTimeline(states + 1, 1);
        PointPayload press = {x, y};
        window()->inject(EvLeftDown, &press);
        const std::vector<float> sent = sentValues(c.index);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), c.sent);
    }
}

TEST_F(ParameterBindingTest, TheSynthesizerMovesControlsWithoutBeingToldBack) {
    synth.automateParameter(9, 0.75f);
    EXPECT_EQ(editor->controls[9]->getValue(), 3.0f) << "item 3 of 5";
    EXPECT_STREQ(editor->valueLabels[9]->text, parameterDisplay(9).c_str());
    synth.automateParameter(41, 0.3f);
    EXPECT_EQ(editor->controls[41]->getValue(), 0.3f);
    synth.automateParameter(0, 0.2f);
    EXPECT_EQ(editor->controls[0]->getValue(), 0.2f);
    synth.automateParameter(34, 1.0f);
    EXPECT_EQ(editor->controls[34]->getValue(), 1.0f);
    EXPECT_TRUE(logged("changeParameter").empty());
    EXPECT_TRUE(editor->controls[9]->dirty);

    // Without a panel there is nothing to move.
    synth.closeEditor();
    editor->setParameter(9, 0.5f);
    editor->setParameter(41, 0.5f);
}

// A switch is told its state by the synthesizer only, so it shows off until
// then; opening alone sets nothing.
TEST_F(ParameterBindingTest, ASwitchStartsOffAndAnOptionFromTheSynthesizer) {
    for (int option = 0; option < 6; ++option) {
        synth.engine().setOption(option, option == 2);
    }
    synth.closeEditor();
    ASSERT_TRUE(editor->open(&parent));
    EXPECT_EQ(editor->controls[34]->getValue(), 0.0f);
    const std::vector<View*> controlPage = [&] {
        std::vector<View*> found;
        for (View::ChildLink* link = editor->pages[3]->children.next; link; link = link->next) {
            found.insert(found.begin(), link->child);
        }
        return found;
    }();
    // Rows 18 to 23 are the options 4, 5, 3, 2, 1, 0, each a caption and a toggle.
    const int optionOrder[] = {4, 5, 3, 2, 1, 0};
    for (int row = 0; row < 6; ++row) {
        auto* toggle = dynamic_cast<Control*>(controlPage[controlPage.size() - 11 + 2 * row]);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->tag, optionOrder[row]);
        EXPECT_EQ(toggle->getValue(), optionOrder[row] == 2 ? 1.0f : 0.0f);
    }
}

TEST_F(ParameterBindingTest, AnOptionToggleSetsTheOptionAndShowsItsName) {
    synth.engine().setOption(3, false);
    reopen();
    editor->showPage(3);
    editor->idle();
    // "remove dc offset" is option 3; its switch is (270, 330, 282, 342).
    click(276, 336);
    EXPECT_EQ(logged("vendorCommand(CmdSetOption"),
              (std::vector<std::string>{"vendorCommand(CmdSetOption, option 3, enabled 1) -> 1"}));
    EXPECT_TRUE(synth.engine().option(3));
    EXPECT_STREQ(editor->infoLine1->text, "Remove DC offset");
    EXPECT_STREQ(editor->infoLine2->text, "Enabled");
    click(276, 336);
    EXPECT_FALSE(synth.engine().option(3));
    EXPECT_STREQ(editor->infoLine2->text, "Disabled");
}

} // namespace
