// The panel as open builds it: every view of the header and of the four
// pages in drawing order, with its class, bounds, text, tag and colours, and
// the parameter tables that point into it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "draw/font.h"
#include "panel_fixture.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/image_knob.h"
#include "widgets/image_view.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/push_button.h"
#include "widgets/slider.h"
#include "widgets/text_box.h"
#include "widgets/toggle_button.h"

namespace {

// The children of a view, oldest (drawn first) to newest.
std::vector<View*> childrenOf(const View* view) {
    std::vector<View*> found;
    for (View::ChildLink* link = view->children.next; link; link = link->next) {
        // The list runs from the newest child to the oldest, so inserting at the front turns it
        // round: links C, B, A give A, B, C.
        found.insert(found.begin(), link->child);
    }
    return found;
}

std::string textOf(const Label* label) {
    return label->text ? label->text : "<none>";
}

// Takes edges, not sizes, in the same coordinates for parent and child: callers add the width and
// height to the left and top themselves.
void expectBounds(const View* view, int left, int top, int right, int bottom) {
    EXPECT_EQ(view->bounds.left, left);
    EXPECT_EQ(view->bounds.top, top);
    EXPECT_EQ(view->bounds.right, right);
    EXPECT_EQ(view->bounds.bottom, bottom);
}

// Walks one container's children in drawing order; each expectation takes
// the next view and checks its class first.
class ChildWalk {
  public:
    // The child pointers are copied here, so views added to the container afterwards are not seen
    // by this walk.
    explicit ChildWalk(const View* container) : views(childrenOf(container)) {}
    template <class T> T* next() {
        // Running past the end records a failure and returns null instead of reading outside the
        // vector. Callers therefore have to check the pointer before they use it.
        if (at >= views.size()) {
            ADD_FAILURE() << "the container has only " << views.size() << " children";
            return nullptr;
        }
        // The position moves on before the class is checked, so a child of the wrong class is
        // still used up and the next call looks at the one after it. That is also why the message
        // prints at - 1.
        View* view = views[at++];
        auto* typed = dynamic_cast<T*>(view);
        EXPECT_NE(typed, nullptr) << "child " << at - 1 << " is of another class";
        return typed;
    }
    // Called after the last expected view: it is false when the container holds children that
    // nobody asked for, which the calls to next() cannot notice.
    bool finished() const { return at == views.size(); }

  private:
    std::vector<View*> views;
    std::size_t at = 0;
};

// The kind of a table row decides which views expectPage takes for it. Title is a single label;
// the others are a caption followed by a control. Switch and Option look alike and differ in the
// listener and in what the index means, while SwitchLeft puts the caption before the toggle.
enum Maker { Title, Choice, SliderRow, Switch, SwitchLeft, Option };

// One expected row of a page. The position is relative to the page's top left corner, and index is
// the tag the control must carry: a parameter number, or an option number in Option rows. Titles
// have no control, so their -1 is not looked at.
struct Row {
    Maker maker;
    const char* caption;
    int index;
    int x;
    int y;
    // Compared for SliderRow rows alone; in rows of another kind it has no effect.
    bool centred = false;
};

constexpr bool C = true;

// The rows stand in the order in which the page's children are drawn, not sorted by index or
// position, because expectPage takes the children one after another. Moving a row here without
// moving its views in the panel makes the test fail.
const std::vector<Row> oscillatorPage = {
    {Title, "oscillator A", -1, 10, 5},          {Choice, "waveform", 16, 20, 22},
    {SliderRow, "pulsewidth", 17, 108, 22, C},   {SliderRow, "oscillator mod", 18, 108, 48},
    {SliderRow, "width env.A", 19, 20, 74, C},   {SliderRow, "width env.B", 20, 20, 100, C},
    {SliderRow, "width mod.A", 21, 108, 74, C},  {SliderRow, "width mod.B", 22, 108, 100, C},
    {Title, "oscillator B", -1, 274, 5},         {Choice, "waveform", 23, 284, 22},
    {SliderRow, "pulsewidth", 24, 372, 22, C},   {SliderRow, "oscillator mod", 25, 372, 48},
    {SliderRow, "detune env.A", 29, 284, 74, C}, {SliderRow, "detune env.B", 30, 284, 100, C},
    {SliderRow, "detune mod.A", 31, 372, 74, C}, {SliderRow, "detune mod.B", 32, 372, 100, C},
    {SliderRow, "keytrack", 26, 460, 22, C},     {SliderRow, "coarse tune", 27, 460, 74, C},
    {SliderRow, "fine tune", 28, 460, 100, C},   {Title, "tuning", -1, 10, 143},
    {Choice, "glide mode", 7, 20, 160},          {SliderRow, "glide rate", 8, 20, 186},
    {Choice, "oct.range", 9, 108, 160},          {SliderRow, "env.A", 11, 196, 160, C},
    {SliderRow, "env.B", 12, 196, 186, C},       {SliderRow, "mod.A", 13, 284, 160, C},
    {SliderRow, "mod.B", 14, 284, 186, C},       {Title, "sync", -1, 450, 143},
    {Choice, "sync.mode", 10, 460, 160},         {Choice, "fm.mode", 15, 460, 186},
};

// A Switch row traced: "invert osc.A" at 284, 16 lands at 380, 178 in the window, so its toggle
// spans 380 to 392 and its caption 396 to 520.
const std::vector<Row> filterPage = {
    {Title, "mixer", -1, 10, 5},
    {SliderRow, "osc.A", 33, 20, 22},
    {SliderRow, "osc.B", 35, 108, 22},
    {SliderRow, "noise", 38, 196, 22},
    {Switch, "invert osc.A", 34, 284, 16},
    {Switch, "invert osc.B", 36, 284, 34},
    {Switch, "ringmod", 37, 284, 52},
    {Title, "filter", -1, 10, 91},
    {Choice, "filter mode", 39, 20, 108},
    {Choice, "filter trigger", 40, 108, 108},
    {SliderRow, "frequency", 41, 20, 134},
    {SliderRow, "resonance", 42, 108, 134},
    {SliderRow, "freq.mod", 44, 20, 160, C},
    {SliderRow, "reson.mod", 45, 108, 160, C},
    {SliderRow, "keytrack", 43, 20, 186, C},
    {SliderRow, "saturation", 46, 108, 186},
    {SliderRow, "env.A", 47, 196, 108, C},
    {SliderRow, "env.B", 48, 196, 134, C},
    {SliderRow, "mod.A", 49, 196, 160, C},
    {SliderRow, "mod.B", 50, 196, 186, C},
    {Title, "waveshaper", -1, 362, 91},
    {Choice, "shaper mode", 51, 372, 108},
    {SliderRow, "depth", 52, 372, 134},
    {SliderRow, "symmetry", 53, 372, 160, C},
    {SliderRow, "inp.frequency", 54, 372, 186, C},
    {Choice, "shaper filter", 55, 460, 108},
    {SliderRow, "frequency", 56, 460, 134},
    {SliderRow, "resonance", 57, 460, 160},
    {SliderRow, "keytrack", 58, 460, 186, C},
};

// A SwitchLeft row traced: the first "const.atk" at 20, 178 has its origin at 116, 340. Its
// caption spans 116 to 180 and its toggle 184 to 196, both from 352 to 364. Captions are compared
// letter for letter, so a change of wording has to be made in the panel and here together.
const std::vector<Row> modulationPage = {
    {Title, "envelope A", -1, 10, 5},
    {SliderRow, "attack", 59, 20, 22},
    {SliderRow, "decay", 60, 20, 48},
    {SliderRow, "sutain", 61, 20, 74},
    {SliderRow, "release", 62, 20, 100},
    {Choice, "trigger", 64, 20, 126},
    {SliderRow, "keytrack", 63, 20, 152, C},
    {SwitchLeft, "const.atk", 65, 20, 178},
    {Title, "envelope B", -1, 108, 5},
    {SliderRow, "attack", 66, 118, 22},
    {SliderRow, "decay", 67, 118, 48},
    {SliderRow, "sutain", 68, 118, 74},
    {SliderRow, "release", 69, 118, 100},
    {Choice, "trigger", 71, 118, 126},
    {SliderRow, "keytrack", 70, 118, 152, C},
    {SwitchLeft, "const.atk", 72, 118, 178},
    {Title, "modulator A", -1, 206, 5},
    {Choice, "shape", 75, 216, 22},
    {Choice, "bias", 77, 216, 48},
    {SliderRow, "speed", 73, 304, 22},
    {Choice, "range", 80, 304, 48},
    {SliderRow, "delay", 74, 392, 22},
    {SliderRow, "keytrack", 79, 392, 48},
    {SliderRow, "duty cycle", 76, 480, 22},
    {SwitchLeft, "note sync", 78, 480, 48},
    {Title, "modulator B", -1, 206, 109},
    {Choice, "shape", 83, 216, 126},
    {Choice, "bias", 85, 216, 152},
    {SliderRow, "speed", 81, 304, 126},
    {Choice, "range", 88, 304, 152},
    {SliderRow, "delay", 82, 392, 126},
    {SliderRow, "keytrack", 87, 392, 152},
    {SliderRow, "duty cycle", 84, 480, 126},
    {SwitchLeft, "note sync", 86, 480, 152},
};

// The Option rows at the end number the options 0 to 5. Those numbers overlap the parameter
// indices of the header's controls, so the two must not be mixed up when a row is added.
const std::vector<Row> controlPage = {
    {Title, "notelogic", -1, 10, 5},
    {SliderRow, "voice mode", 89, 20, 22},
    {SliderRow, "transpose", 90, 20, 48, C},
    {SliderRow, "tune", 91, 20, 74, C},
    {SliderRow, "volume", 92, 20, 100},
    {SliderRow, "bend range", 93, 118, 22},
    {SliderRow, "bender route", 94, 118, 48},
    {SliderRow, "bender scale", 95, 118, 74, C},
    {SliderRow, "bender offset", 96, 118, 100, C},
    {Choice, "glide mode", 97, 216, 22},
    {SliderRow, "velocity route", 98, 216, 48},
    {SliderRow, "velocity scale", 99, 216, 74, C},
    {SliderRow, "velocity offset", 100, 216, 100, C},
    {SliderRow, "unison voices", 101, 314, 22},
    {SliderRow, "unison detune", 102, 314, 48},
    {SliderRow, "unison rand", 103, 314, 74},
    {SliderRow, "unison distrib.", 104, 314, 100, C},
    {SliderRow, "parameter filter", 105, 412, 22},
    {Option, "respect midi prg.change", 4, 20, 168},
    {Option, "respect midi all notes off", 5, 20, 194},
    {Option, "remove dc offset", 3, 174, 168},
    {Option, "drum mode", 2, 174, 194},
    {Option, "mono retrigger", 1, 328, 168},
    {Option, "param.filter prg.change", 0, 328, 194},
};

// Holds the expectations shared by the header and the pages. An ASSERT inside a helper leaves that
// helper only; the calling test goes on, so one missing view can bring further failures after it.
// The first one reported is the one to look at.
class PanelLayoutTest : public PanelFixture {
  protected:
    // The expected step count is the width of the parameter's range, or 0 when the synthesizer
    // reports no properties. A range of 0 to 4 gives 4.
    int stepsOf(int index) {
        ParameterProperties properties = {};
        return synth.readParameterProperties(index, &properties) ? properties.maximum - properties.minimum : 0;
    }

    // Caption rows: grey text on a flat dark bevel.
    void expectCaption(const Label* label, const char* text, int hAlign) {
        // hAlign is a parameter because captions beside a Switch or Option toggle expect 0, while
        // those of the other rows expect 1.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(textOf(label), text);
        EXPECT_EQ(label->textColor, colorGrey57);
        EXPECT_EQ(label->hAlign, hAlign);
        EXPECT_EQ(label->background->style, 0);
        EXPECT_EQ(label->background->bodyColor, colorGrey20);
    }

    void expectSwitchLook(const ToggleButton* toggle) {
        ASSERT_NE(toggle, nullptr);
        // The toggle has a caption of its own, which must stay empty: the visible name is the
        // separate label that expectPage checks.
        EXPECT_FALSE(toggle->caption->hasText);
        EXPECT_EQ(toggle->color, colorGrey20);
        EXPECT_EQ(toggle->onColor, colorAccent);
        EXPECT_EQ(toggle->face->style, 0);
        EXPECT_TRUE(toggle->face->framed);
        EXPECT_EQ(toggle->face->frameColor, colorGrey30);
    }

    // Fits the buttons that report to commandListener. The page tabs have another listener and
    // frame colour, so the header test checks them by itself.
    void expectButtonLook(const PushButton* button, const char* caption, int tag) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(textOf(button->caption), caption);
        EXPECT_EQ(button->tag, tag);
        EXPECT_EQ(button->listener, &editor->commandListener);
        EXPECT_EQ(button->color, colorGrey10);
        EXPECT_EQ(button->face->style, 0);
        EXPECT_TRUE(button->face->framed);
        EXPECT_EQ(button->face->frameColor, colorGrey30);
        EXPECT_EQ(button->caption->textColor, colorGrey57);
    }

    // Takes two children from the walk, the knob and the text box under it. For index 2 at 21, 52
    // the knob spans 21 to 61 by 52 to 92 and the box follows from 92 to 102. The walk is passed
    // by reference so that the caller continues behind both.
    void expectKnob(ChildWalk& walk, int index, int x, int y, const char* caption) {
        SCOPED_TRACE(caption);
        auto* knob = walk.next<ImageKnob>();
        ASSERT_NE(knob, nullptr);
        expectBounds(knob, x, y, x + 40, y + 40);
        EXPECT_EQ(knob->tag, index);
        EXPECT_EQ(knob->steps, 1);
        EXPECT_EQ(knob->listener, &editor->parameterListener);
        // An exact float comparison, so the expected value has to be written as the same single
        // precision division; a rounded decimal such as 0.2857f would not be equal.
        EXPECT_EQ(knob->gap, 2.0f / 7.0f);
        EXPECT_EQ(knob->layers.size(), 5u);
        EXPECT_EQ(knob->background->image, &panelBackgroundImage);
        // The source origin equals the knob's own position. The panel picture starts at 0, 0, so
        // the piece under the knob lines up with the picture around it; moving a knob means moving
        // this origin as well.
        EXPECT_EQ(knob->background->srcX, x);
        EXPECT_EQ(knob->background->srcY, y);
        // The table entry must be this very object, not just a control with the same tag.
        EXPECT_EQ(editor->controls[index], knob);
        expectTextBox(walk.next<TextBox>(), caption, x, y + 40, 40, 10);
    }

    // Takes a width and a height, unlike expectBounds. As with a knob, the source origin of the
    // background has to follow the box's position.
    void expectTextBox(const TextBox* box, const char* text, int x, int y, int w, int h) {
        ASSERT_NE(box, nullptr);
        expectBounds(box, x, y, x + w, y + h);
        // Compares the characters; comparing the pointers would fail for equal texts stored in
        // different places.
        EXPECT_STREQ(box->text, text);
        EXPECT_EQ(box->textColor, 0x00000000u);
        EXPECT_EQ(box->background->image, &panelBackgroundImage);
        EXPECT_EQ(box->background->srcX, x);
        EXPECT_EQ(box->background->srcY, y);
    }

    // The button of a choice, its value label and the label's arrow.
    void expectChoiceButton(const PopupButton* button, int index, int x, int y, int width, Color frameColor) {
        // The height is fixed at 12, while the width and the frame colour vary: 80 and grey on the
        // pages, 86 and the accent colour for the envelope mode in the header.
        ASSERT_NE(button, nullptr);
        expectBounds(button, x, y, x + width, y + 12);
        EXPECT_EQ(button->tag, index);
        EXPECT_EQ(button->steps, 0);
        EXPECT_EQ(button->listener, &editor->parameterListener);
        EXPECT_EQ(button->popupListener, &editor->choiceListBuilder);
        EXPECT_EQ(editor->controls[index], button);
        const std::vector<View*> inside = childrenOf(button);
        // The value label is the button's only child, and the arrow belongs to the label. The size
        // is asserted first because inside[0] is read next.
        ASSERT_EQ(inside.size(), 1u);
        auto* label = dynamic_cast<Label*>(inside[0]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(editor->valueLabels[index], label);
        expectBounds(label, x, y, x + width, y + 12);
        // The expected text is asked from the synthesizer, so the check holds for whatever value
        // the parameter starts with.
        EXPECT_EQ(textOf(label), parameterDisplay(index));
        EXPECT_EQ(label->font, &smallFont);
        EXPECT_EQ(label->textColor, colorAccent);
        EXPECT_EQ(label->hAlign, 1);
        EXPECT_EQ(label->offsetY, 1);
        EXPECT_EQ(label->background->style, 0);
        EXPECT_EQ(label->background->bodyColor, colorGrey20);
        EXPECT_TRUE(label->background->framed);
        EXPECT_EQ(label->background->frameColor, frameColor);
        const std::vector<View*> arrow = childrenOf(label);
        // A label's background is itself a child and comes first, so the arrow is at index 1.
        ASSERT_EQ(arrow.size(), 2u) << "the background, then the arrow";
        auto* image = dynamic_cast<ImageView*>(arrow[1]);
        ASSERT_NE(image, nullptr);
        // The arrow is 5 wide and 3 high and hangs on the right edge, so it moves with the width.
        // For the envelope mode, at 28, 105 and 86 wide, it spans 102 to 107 by 109 to 112.
        expectBounds(image, x + width - 12, y + 4, x + width - 7, y + 7);
        EXPECT_EQ(image->image, &arrowDownImage);
        EXPECT_TRUE(image->blended);
    }

    // Checks a page against its table row by row, each case taking exactly the views its kind of
    // row is made of. A case that took one too few or too many would shift all rows after it.
    void expectPage(const View* page, const std::vector<Row>& rows) {
        // The page's own corner in the window. View bounds are window coordinates, so the rows'
        // offsets are added to it; these two values must agree with the page bounds expected in
        // the header test.
        constexpr int left = 96;
        constexpr int top = 162;
        ChildWalk walk(page);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.caption);
            const int x = left + row.x;
            const int y = top + row.y;
            switch (row.maker) {
            case Title: {
                auto* title = walk.next<Label>();
                ASSERT_NE(title, nullptr);
                expectBounds(title, x, y, x + 80, y + 12);
                EXPECT_EQ(textOf(title), row.caption);
                EXPECT_EQ(title->hAlign, 0);
                EXPECT_EQ(title->textColor, colorAccent);
                EXPECT_EQ(title->background->style, 0);
                EXPECT_EQ(title->background->bodyColor, colorGrey20);
                break;
            }
            case Choice: {
                auto* caption = walk.next<Label>();
                expectCaption(caption, row.caption, 1);
                // The caption fills the upper 12 pixels and the control the lower 12. The first
                // "waveform" row at 20, 22 gives a caption from 184 to 196 and a button from 196
                // to 208, both 116 to 196 across.
                expectBounds(caption, x, y, x + 80, y + 12);
                expectChoiceButton(walk.next<PopupButton>(), row.index, x, y + 12, 80, colorGrey30);
                break;
            }
            case SliderRow: {
                auto* caption = walk.next<Label>();
                expectCaption(caption, row.caption, 1);
                expectBounds(caption, x, y, x + 80, y + 12);
                auto* slider = walk.next<Slider>();
                ASSERT_NE(slider, nullptr);
                expectBounds(slider, x, y + 12, x + 80, y + 24);
                EXPECT_EQ(slider->tag, row.index);
                // Taken from the synthesizer rather than the table, so a parameter whose range
                // changes needs no edit here, but the slider must have been built with that range.
                EXPECT_EQ(slider->steps, stepsOf(row.index));
                EXPECT_EQ(slider->centred, row.centred);
                EXPECT_EQ(slider->listener, &editor->parameterListener);
                EXPECT_EQ(slider->backColor, colorGrey20);
                EXPECT_EQ(slider->frameColor, colorGrey30);
                EXPECT_EQ(slider->barColor, colorAccent);
                EXPECT_EQ(editor->controls[row.index], slider);
                break;
            }
            // The caption is taken first although it stands to the right of the toggle: the walk
            // follows drawing order, not position. The toggle ends at x + 12 and the caption
            // starts at x + 16, which leaves a gap of 4.
            case Switch:
            case Option: {
                auto* caption = walk.next<Label>();
                expectCaption(caption, row.caption, 0);
                expectBounds(caption, x + 16, y, x + 140, y + 12);
                auto* toggle = walk.next<ToggleButton>();
                expectSwitchLook(toggle);
                expectBounds(toggle, x, y, x + 12, y + 12);
                EXPECT_EQ(toggle->tag, row.index);
                // An option's number is also a valid parameter index, 0 to 5, whose table entry
                // belongs to a header control. Option 2, "drum mode", must not displace the
                // "mod.a" knob in controls[2], and its clicks must reach the option listener
                // instead.
                if (row.maker == Switch) {
                    EXPECT_EQ(toggle->listener, &editor->parameterListener);
                    EXPECT_EQ(editor->controls[row.index], toggle);
                } else {
                    EXPECT_EQ(toggle->listener, &editor->optionListener);
                    EXPECT_NE(editor->controls[row.index], toggle);
                }
                break;
            }
            case SwitchLeft: {
                auto* caption = walk.next<Label>();
                expectCaption(caption, row.caption, 1);
                // Both parts start at y + 12, level with the slider or button of a neighbouring
                // row at the same y.
                expectBounds(caption, x, y + 12, x + 64, y + 24);
                auto* toggle = walk.next<ToggleButton>();
                expectSwitchLook(toggle);
                expectBounds(toggle, x + 68, y + 12, x + 80, y + 24);
                EXPECT_EQ(toggle->tag, row.index);
                EXPECT_EQ(toggle->listener, &editor->parameterListener);
                EXPECT_EQ(editor->controls[row.index], toggle);
                break;
            }
            }
        }
        // Catches views added to the page without a row in the table, which the loop above would
        // pass over.
        EXPECT_TRUE(walk.finished()) << "the page holds more than its rows";
    }
};

// Walks the header in drawing order and descends into a nested walk wherever a view has children
// of its own. The order of the statements is therefore part of what is tested: a view inserted in
// the panel needs its check at the same place here.
TEST_F(PanelLayoutTest, EveryViewOfTheHeaderAndThePagesInDrawingOrder) {
    const std::vector<View*> top = childrenOf(editor->rootView);
    // The root holds the background picture alone; everything else hangs below that picture, so
    // the main walk runs over its children.
    ASSERT_EQ(top.size(), 1u);
    auto* background = dynamic_cast<ImageView*>(top[0]);
    ASSERT_NE(background, nullptr);
    expectBounds(background, 0, 0, 680, 420);
    EXPECT_EQ(background->image, &panelBackgroundImage);

    ChildWalk walk(background);
    expectKnob(walk, 0, 131, 82, "amp");
    expectKnob(walk, 2, 21, 52, "mod.a");
    expectKnob(walk, 3, 81, 52, "mod.b");
    // The one choice in the header, drawn between the knobs of the left group and those of the
    // right. Its name is a text box below the button, not a caption label above it.
    expectChoiceButton(walk.next<PopupButton>(), 1, 28, 105, 86, colorAccent);
    expectTextBox(walk.next<TextBox>(), "envelope mode", 28, 119, 86, 14);
    expectKnob(walk, 4, 509, 82, "pan");
    expectKnob(walk, 5, 559, 52, "mod.a");
    expectKnob(walk, 6, 619, 52, "mod.b");

    auto* infoBox = walk.next<Bevel>();
    ASSERT_EQ(infoBox, editor->infoBox);
    expectBounds(infoBox, 179, 1, 501, 35);
    EXPECT_EQ(infoBox->style, 0);
    EXPECT_EQ(infoBox->bodyColor, colorGrey10);
    EXPECT_TRUE(infoBox->framed);
    EXPECT_EQ(infoBox->frameColor, colorGrey30);
    {
        ChildWalk lines(infoBox);
        char info[SynthTextSize] = {};
        synth.readInfoText(info);
        using Line = std::tuple<Label*, std::string, int>;
        // Each line is 13 high and the second starts where the first ends: 5 to 18, then 18 to 31.
        // The second text comes from the synthesizer, the first is fixed.
        for (const auto& [line, expected, y] :
             {Line{editor->infoLine1, "Vorn", 5}, Line{editor->infoLine2, info, 18}}) {
            ASSERT_EQ(lines.next<Label>(), line);
            expectBounds(line, 179, y, 501, y + 13);
            EXPECT_EQ(textOf(line), expected);
            EXPECT_EQ(line->textColor, colorGrey57);
            EXPECT_EQ(line->hAlign, 1);
            EXPECT_FALSE(line->background->body);
            EXPECT_FALSE(line->background->framed);
        }
        EXPECT_TRUE(lines.finished());
    }

    auto* voices = walk.next<Bevel>();
    ASSERT_NE(voices, nullptr);
    expectBounds(voices, 431, 37, 491, 51);
    EXPECT_EQ(voices->bodyColor, colorGrey10);
    EXPECT_EQ(voices->frameColor, colorGrey30);
    {
        // The caption ends at 470 and the number starts at 469, so they share one column. The
        // number is the later child and is drawn over the caption there.
        ChildWalk inside(voices);
        auto* caption = inside.next<Label>();
        ASSERT_NE(caption, nullptr);
        expectBounds(caption, 432, 38, 470, 50);
        EXPECT_EQ(textOf(caption), "voices:");
        EXPECT_EQ(caption->textColor, colorGrey57);
        EXPECT_EQ(caption->background->bodyColor, colorGrey10);
        ASSERT_EQ(inside.next<Label>(), editor->voicesLabel);
        expectBounds(editor->voicesLabel, 469, 38, 490, 50);
        EXPECT_EQ(textOf(editor->voicesLabel), "0");
        EXPECT_EQ(editor->voicesLabel->background->style, 0);
        EXPECT_EQ(editor->voicesLabel->background->bodyColor, colorGrey10);
        EXPECT_EQ(editor->voicesLabel->textColor, 0xFFCCCCCCu);
        // The label shows the normal colour at rest; the highlight colour is kept beside it, so
        // both are pinned here.
        EXPECT_EQ(editor->voicesNormalColor, 0xFFCCCCCCu);
        EXPECT_EQ(editor->voicesHighlightColor, 0xFF4073BFu);
    }

    auto* minus = walk.next<PushButton>();
    // The tags tell commandListener which command was chosen, so they must differ across
    // everything that reports to it: 0 and 1 here, 2 for the program selector and 3 to 9 for the
    // buttons below it.
    expectButtonLook(minus, "-", 0);
    expectBounds(minus, 189, 37, 203, 51);
    auto* plus = walk.next<PushButton>();
    expectButtonLook(plus, "+", 1);
    expectBounds(plus, 204, 37, 218, 51);

    ASSERT_EQ(walk.next<Label>(), editor->programNumberLabel);
    expectBounds(editor->programNumberLabel, 219, 37, 245, 51);
    // Built without text; the first idle gives it the program's number.
    EXPECT_STREQ(editor->programNumberLabel->text, "1");
    EXPECT_EQ(editor->programNumberLabel->textColor, colorGrey57);
    EXPECT_EQ(editor->programNumberLabel->background->frameColor, colorGrey30);

    auto* selector = walk.next<PopupButton>();
    ASSERT_EQ(selector, editor->programSelector);
    expectBounds(selector, 246, 37, 430, 51);
    EXPECT_EQ(selector->tag, 2);
    EXPECT_EQ(selector->popupListener, &editor->programListBuilder);
    EXPECT_EQ(selector->listener, &editor->commandListener);
    {
        // Nested one level deeper than an ordinary choice: the button holds a bevel, the bevel
        // holds the name label, and the label holds its background and the arrow.
        ChildWalk box(selector);
        auto* frame = box.next<Bevel>();
        ASSERT_NE(frame, nullptr);
        expectBounds(frame, 246, 37, 430, 51);
        EXPECT_EQ(frame->bodyColor, colorGrey10);
        EXPECT_EQ(frame->frameColor, colorGrey30);
        ChildWalk name(frame);
        ASSERT_EQ(name.next<Label>(), editor->programNameLabel);
        EXPECT_FALSE(editor->programNameLabel->background->body);
        const std::vector<View*> arrow = childrenOf(editor->programNameLabel);
        ASSERT_EQ(arrow.size(), 2u);
        auto* image = dynamic_cast<ImageView*>(arrow[1]);
        ASSERT_NE(image, nullptr);
        // Measured from the right edge as in expectChoiceButton: 430 - 12 is 418 and 430 - 7 is
        // 423. It sits 5 below the top instead of 4, as this button is 14 high and not 12.
        expectBounds(image, 418, 42, 423, 45);
        EXPECT_EQ(image->image, &arrowDownImage);
        EXPECT_TRUE(image->blended);
    }

    // Listed in drawing order, the upper row first. The tags do not follow that order: "load bank"
    // is 5 while "save program" is 4, so a tag cannot be derived from the place in the list.
    const struct {
        const char* caption;
        int tag;
        Rect bounds;
    } commands[] = {
        {"load program", 3, {217, 53, 299, 67}}, {"load bank", 5, {300, 53, 382, 67}},
        {"clear", 8, {383, 53, 423, 67}},        {"wav", 7, {424, 53, 464, 67}},
        {"save program", 4, {217, 69, 299, 83}}, {"save bank", 6, {300, 69, 382, 83}},
        {"map cc", 9, {383, 69, 465, 83}},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.caption);
        auto* button = walk.next<PushButton>();
        expectButtonLook(button, command.caption, command.tag);
        const Rect& b = command.bounds;
        expectBounds(button, b.left, b.top, b.right, b.bottom);
    }

    const char* tabNames[] = {"oscillator", "filter", "modulation", "control"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(tabNames[i]);
        auto* tab = walk.next<PushButton>();
        ASSERT_EQ(tab, editor->pageTabs[i]);
        // The tabs are 22 high and start 40 apart, so tab 2 spans 242 to 264. The tag is the
        // page's number, which also indexes pageTabs and pages.
        expectBounds(tab, 5, 162 + 40 * i, 87, 184 + 40 * i);
        EXPECT_EQ(textOf(tab->caption), tabNames[i]);
        EXPECT_EQ(tab->tag, i);
        EXPECT_EQ(tab->listener, &editor->pageTabListener);
        EXPECT_EQ(tab->face->style, 0);
        EXPECT_TRUE(tab->face->framed);
        EXPECT_EQ(tab->face->frameColor, colorGrey10);
        // The marked tab swaps its look, dark text on the accent colour. A newly made editor
        // starts on page 0, so that is the tab expected to be marked.
        EXPECT_EQ(tab->color, i == 0 ? colorAccent : colorGrey10);
        EXPECT_EQ(tab->caption->textColor, i == 0 ? colorGrey10 : colorGrey57);
    }
    // The pages were added from the last to the first, so page 3 is met first and page 0 is the
    // newest child. Counting upwards here would compare the wrong pages.
    for (int i = 3; i >= 0; --i) {
        auto* page = walk.next<Panel>();
        ASSERT_EQ(page, editor->pages[i]);
        expectBounds(page, 96, 162, 672, 382);
        EXPECT_TRUE(page->filled);
        EXPECT_EQ(page->fillColor, colorGrey20);
        EXPECT_TRUE(page->framed);
        EXPECT_EQ(page->frameColor, colorGrey10);
    }
    // The pages' contents are not part of this walk, as it covers direct children of the
    // background only; they are checked separately below.
    EXPECT_TRUE(walk.finished());

    {
        SCOPED_TRACE("oscillator page");
        expectPage(editor->pages[0], oscillatorPage);
    }
    {
        SCOPED_TRACE("filter page");
        expectPage(editor->pages[1], filterPage);
    }
    {
        SCOPED_TRACE("modulation page");
        expectPage(editor->pages[2], modulationPage);
    }
    {
        SCOPED_TRACE("control page");
        expectPage(editor->pages[3], controlPage);
    }
}

// Looks at the tables from the parameter's side: each index leads to a control with that tag, and
// the value label exists exactly where the control is a choice.
TEST_F(PanelLayoutTest, EveryParameterIsBoundOnceAndOnlyChoicesHaveValueLabels) {
    // Has to match the Choice rows of the four page tables plus index 1, the envelope mode in the
    // header. Turning a slider into a choice needs a change in both places.
    const std::set<int> choices = {1, 7, 9, 10, 15, 16, 23, 39, 40, 51, 55, 64, 71, 75, 77, 80, 83, 85, 88, 97};
    std::set<const Control*> distinct;
    for (int i = 0; i < parameterTableSize; ++i) {
        SCOPED_TRACE(i);
        // Asserted, since the control is dereferenced on the next line.
        ASSERT_NE(editor->controls[i], nullptr);
        EXPECT_EQ(editor->controls[i]->tag, i);
        distinct.insert(editor->controls[i]);
        // Comparing two truth values checks both directions: a choice without a label fails, and
        // so does a label on a slider, knob or switch.
        EXPECT_EQ(editor->valueLabels[i] != nullptr, choices.count(i) == 1);
        EXPECT_EQ(SynthEditor::isChoice(editor->controls[i]), choices.count(i) == 1);
    }
    // The set drops repeated pointers, so 106 means indices 0 to 105 with a control each and none
    // shared. It also pins the table's size.
    EXPECT_EQ(distinct.size(), 106u);
}

TEST_F(PanelLayoutTest, OnePageIsShownAndItsTabMarked) {
    // Goes through all four pages each time, so a page left visible or a tab left marked after a
    // switch is found as well as a missing one.
    auto expectShown = [&](int shown) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(editor->pages[i]->visible, i == shown);
            EXPECT_EQ(editor->pageTabs[i]->color == colorAccent, i == shown);
            EXPECT_EQ(editor->pageTabs[i]->caption->textColor, i == shown ? colorGrey10 : colorGrey57);
        }
    };
    expectShown(0);
    // The tabs' centres: a click switches the page.
    click(46, 173 + 80);
    // The tab is 5 to 87 wide, centre 46, and tab 0 is 162 to 184 high, centre 173. Adding 80
    // moves down two tabs of 40 each, to page 2.
    EXPECT_EQ(editor->currentPage, 2);
    expectShown(2);
    click(46, 173 + 80); // the tab of the page already shown
    expectShown(2);

    // The same editor object is closed and opened again, and the page must survive that. No idle
    // runs in between, so open itself has to restore the page and its tab.
    synth.closeEditor();
    ASSERT_TRUE(synth.openEditor(&parent));
    expectShown(2);
    EXPECT_EQ(editor->currentPage, 2);
}

// Nothing is presented but what the switch changed: the two tabs and the
// page area.
TEST_F(PanelLayoutTest, APageSwitchRepaintsThePageAndTheTwoTabs) {
    // Forgets what was presented while the panel opened; otherwise those areas would be counted
    // with the switch.
    window()->clearPresented();
    editor->showPage(1);
    // The rectangles are read after one idle pass, which is when the changed areas are expected to
    // have reached the window.
    editor->idle();
    std::vector<PresentedRect> shown;
    for (int i = 0; i < window()->presentedCount(); ++i) {
        shown.push_back(window()->presented(i));
    }
    // Counted before the set is built, because the set would merge an area presented twice and
    // hide the extra repaint.
    ASSERT_EQ(shown.size(), 3u);
    std::set<std::tuple<int, int, int, int>> areas;
    for (const PresentedRect& r : shown) {
        areas.insert({r.x0, r.y0, r.x1, r.y1});
    }
    // The right and bottom edges here are inclusive, one less than the view bounds: tab 0 ends at
    // 87, 184 and shows as 86, 183, and the page ends at 672, 382 and shows as 671, 381. As a set,
    // the areas may be presented in any order.
    EXPECT_EQ(areas,
              (std::set<std::tuple<int, int, int, int>>{{5, 162, 86, 183}, {5, 202, 86, 223}, {96, 162, 671, 381}}));
}

} // namespace
