// Taps on the panel: the press and its release both arrive before the
// control that takes the press first looks at the button, as a touchpad's
// tap or `xdotool click` sends them. Every kind of control must still act
// as on a click; a right tap does nothing anywhere.
#include "panel_fixture.h"

#include "widgets/panel.h"
#include "widgets/popup_button.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Tap {
    int x;
    int y;
    bool right = false;
    bool ctrl = false;
};

class TapTest;

struct TapRow {
    const char* name;
    // Taps that bring the panel to where the row starts; their calls are
    // not checked.
    std::vector<Tap> before;
    Tap tap;
    std::function<void(TapTest&)> check;
    // Anything else the row needs first.
    std::function<void(TapTest&)> prepare = nullptr;
};

// Centres of the controls the rows tap, in window client pixels.
constexpr Tap plusButton = {211, 44};
constexpr Tap programSelector = {338, 44};
constexpr Tap glassPadItem = {394, 153}; // index 39, shown as program 40
constexpr Tap ampKnob = {151, 102};      // parameter 0
constexpr Tap waveformChoice = {156, 202};
constexpr Tap squareItem = {186, 226}; // item 3 of the waveform list
constexpr Tap filterTab = {46, 213};
constexpr Tap controlTab = {46, 293};
constexpr Tap filterSwitch = {386, 184}; // parameter 34, on the filter page
constexpr Tap optionToggle = {122, 336}; // option 4, on the control page
// A quarter of the way along the slider of parameter 20 (116 to 196).
constexpr Tap widthSlider = {136, 280};

Tap rightOf(Tap tap) {
    tap.right = true;
    return tap;
}

Tap withCtrl(Tap tap) {
    tap.ctrl = true;
    return tap;
}

class TapTest : public PanelFixture, public testing::WithParamInterface<TapRow> {
  public:
    void tap(const Tap& t) {
        HeadlessInput up = at(t.x, t.y, false);
        up.keys.ctrl = t.ctrl;
        window()->setInput(up);
        window()->setTimeline(nullptr, 0);
        PointPayload pt = {t.x, t.y};
        window()->post(t.right ? EvRightUp : EvLeftUp, &pt);
        window()->inject(t.right ? EvRightDown : EvLeftDown, &pt);
        editor->idle();
    }

    std::vector<std::string> changes() const { return logged("changeParameter("); }
    std::vector<std::string> programs() const { return logged("selectProgram("); }
    std::vector<std::string> options() const { return logged("vendorCommand(CmdSetOption"); }

    SynthEditor* panel() const { return editor; }

    PopupButton* choice(int index) const { return dynamic_cast<PopupButton*>(editor->boundControl(index)); }

    void automate(int index, float value) { synth.automateParameter(index, value); }

    void expectNothingSent() const {
        EXPECT_EQ(changes(), std::vector<std::string>{});
        EXPECT_EQ(programs(), std::vector<std::string>{});
        EXPECT_EQ(options(), std::vector<std::string>{});
    }
};

void PrintTo(const TapRow& row, std::ostream* out) {
    *out << row.name;
}

using Lines = std::vector<std::string>;

const TapRow rows[] = {
    {"PlusStepsTheProgramOnce", {}, plusButton, [](TapTest& t) { EXPECT_EQ(t.programs(), Lines{"selectProgram(1)"}); }},
    {"SliderJumpsToThePointer",
     {},
     widthSlider,
     [](TapTest& t) {
         // The drag's start, then the jump.
         EXPECT_EQ(t.changes(), (Lines{"changeParameter(20, 0.5)", "changeParameter(20, 0.25)"}));
     }},
    {"KnobReportsItsDragStartAndStays",
     {},
     ampKnob,
     [](TapTest& t) { EXPECT_EQ(t.changes(), Lines{"changeParameter(0, 0.600000024)"}); }},
    {"CtrlTapRestoresTheKnobsDefault",
     {},
     withCtrl(ampKnob),
     [](TapTest& t) {
         EXPECT_EQ(t.changes(), Lines{"changeParameter(0, 0.600000024)"});
         EXPECT_FLOAT_EQ(t.panel()->boundControl(0)->getValue(), 0.6f);
     },
     [](TapTest& t) { t.automate(0, 0.25f); }},
    {"ChoiceOpensItsList",
     {},
     waveformChoice,
     [](TapTest& t) {
         PopupButton* button = t.choice(16);
         ASSERT_NE(button, nullptr);
         ASSERT_NE(button->popup, nullptr);
         EXPECT_TRUE(button->popup->visible);
         EXPECT_EQ(t.changes(), Lines{});
     }},
    {"ListItemIsChosen",
     {waveformChoice},
     squareItem,
     [](TapTest& t) {
         EXPECT_EQ(t.changes(), Lines{"changeParameter(16, 0.428571433)"});
         EXPECT_EQ(t.choice(16)->popup, nullptr);
     }},
    {"ProgramListItemIsChosen",
     {programSelector},
     glassPadItem,
     [](TapTest& t) { EXPECT_EQ(t.programs(), Lines{"selectProgram(39)"}); }},
    {"TabShowsItsPage",
     {},
     filterTab,
     [](TapTest& t) {
         EXPECT_EQ(t.panel()->currentPage, 1);
         EXPECT_TRUE(t.panel()->pages[1]->visible);
         EXPECT_FALSE(t.panel()->pages[0]->visible);
     }},
    {"SwitchFlips",
     {filterTab},
     filterSwitch,
     [](TapTest& t) { EXPECT_EQ(t.changes(), Lines{"changeParameter(34, 1)"}); }},
    {"OptionToggleFlips", {controlTab}, optionToggle, [](TapTest& t) { EXPECT_EQ(t.options().size(), 1u); }},
    {"RightTapOnPlusDoesNothing", {}, rightOf(plusButton), [](TapTest& t) { t.expectNothingSent(); }},
    {"RightTapOnSliderDoesNothing", {}, rightOf(widthSlider), [](TapTest& t) { t.expectNothingSent(); }},
    {"RightTapOnKnobDoesNothing", {}, rightOf(ampKnob), [](TapTest& t) { t.expectNothingSent(); }},
    {"RightTapOnTabDoesNothing", {}, rightOf(filterTab), [](TapTest& t) { EXPECT_EQ(t.panel()->currentPage, 0); }},
    {"RightTapOnSwitchDoesNothing", {filterTab}, rightOf(filterSwitch), [](TapTest& t) { t.expectNothingSent(); }},
};

TEST_P(TapTest, ActsAsAClick) {
    const TapRow& row = GetParam();
    if (row.prepare) {
        row.prepare(*this);
    }
    for (const Tap& t : row.before) {
        tap(t);
    }
    synth.clearCallLog();
    tap(row.tap);
    row.check(*this);
    // Once the release is delivered the button reads up again, so the next
    // press is a new one.
    window()->pumpMessages(0);
    window()->updateKeyState();
    EXPECT_FALSE(window()->keys.leftButton);
}

INSTANTIATE_TEST_SUITE_P(EveryControlKind, TapTest, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<TapRow>& info) { return info.param.name; });

} // namespace
