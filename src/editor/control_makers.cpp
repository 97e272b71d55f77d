// The makers every part of the panel is built from. Each constructs its
// views, adopts them under the parent in drawing order and binds the control
// to its parameter or option.
#include "editor/synth_editor.h"

#include "draw/font.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/image_knob.h"
#include "widgets/image_view.h"
#include "widgets/label.h"
#include "widgets/popup_button.h"
#include "widgets/slider.h"
#include "widgets/text_box.h"
#include "widgets/toggle_button.h"

namespace {

// Also the side of a switch's square, and the distance from a caption row to the control below it.
constexpr int rowHeight = 12;
constexpr int knobSize = 40;
// A choice without a caption row sits alone and is a little wider.
constexpr int bareChoiceWidth = 86;

// Grey text on a flat bevel: the look of every caption row.
Label* addCaptionLabel(View* parent, const char* text, const Rect& bounds) {
    // The label is returned so that a caller can still adjust it, as addSwitch does with hAlign.
    // adoptChild hands the view to the parent, so nothing here deletes it.
    auto* label = new Label(&bounds, text);
    parent->adoptChild(label);
    label->textColor = colorGrey57;
    label->background->style = 0;
    label->background->bodyColor = colorGrey20;
    return label;
}

// A switch has no caption of its own: its body lights up in the accent.
ToggleButton* addSwitchButton(View* parent, const Rect& bounds, ControlListener* listener,
                              int tag) {
    // The tag is a parameter index or an option number depending on the listener, so the two
    // arguments must be passed as a matching pair.
    auto* toggle = new ToggleButton(&bounds, nullptr, listener, tag);
    parent->adoptChild(toggle);
    toggle->color = colorGrey20;
    toggle->onColor = colorAccent;
    toggle->face->style = 0;
    toggle->face->framed = true;
    toggle->face->frameColor = colorGrey30;
    return toggle;
}

} // namespace

// The three colours go to the button, its face and its caption. The caption is used without a
// test, so the button must have been built with one; switches get their colours in addSwitchButton
// instead.
void SynthEditor::setButtonColors(PushButton* button, Color color, Color frameColor,
                                  Color captionColor) {
    button->color = color;
    button->face->style = 0;
    button->face->framed = true;
    button->face->frameColor = frameColor;
    button->caption->textColor = captionColor;
}

void SynthEditor::addSectionTitle(View* parent, const char* text, int x, int y) {
    const Rect bounds = {x, y, x + standardWidth, y + rowHeight};
    auto* title = new Label(&bounds, text);
    parent->adoptChild(title);
    title->hAlign = 0;
    title->textColor = colorAccent;
    title->background->style = 0;
    title->background->bodyColor = colorGrey20;
}

void SynthEditor::addCaption(View* parent, const char* text, int x, int y, int w, int h) {
    const Rect bounds = {x, y, x + w, y + h};
    auto* caption = new TextBox(&bounds, text);
    parent->adoptChild(caption);
    caption->textColor = 0x00000000;
    caption->background->image = &panelBackgroundImage;
    // The background is taken from the place in the picture that the caption covers, so the
    // picture runs on unbroken behind the text: a caption at (100, 40) copies from (100, 40).
    // Position and source must change together.
    caption->background->srcX = x;
    caption->background->srcY = y;
}

// Knobs lie on the background only, so (x, y) is also where the knob's
// background comes from in the panel picture.
void SynthEditor::addKnob(View* parent, int x, int y, int index) {
    const Rect bounds = {x, y, x + knobSize, y + knobSize};
    auto* knob = new ImageKnob(&bounds, &parameterListener, index, 1);
    parent->adoptChild(knob);
    knob->setValue(synthCalls.getParameterValue(index));
    knob->gap = 2.0f / 7.0f;
    // The layers go from the body up to the pointer. The scale and the light combine with what
    // lies under them instead of covering it, so the order of these calls is part of the look.
    knob->addLayer(&knobBodyImage, 0, 0.0f, 0.0f, 0.0f, false, OpBlendSourceAlpha);
    knob->addLayer(&knobRidgeImage, 0, 0.0f, 0.0f, 0.0f, true, OpBlendSourceAlpha);
    knob->addLayer(&knobScaleImage, 128, 0.0f, 0.0f, 0.0f, false, OpMultiply);
    knob->addLayer(&knobLightImage, 128, 0.0f, 0.0f, 0.0f, false, OpAddBiasedDouble);
    knob->addLayer(&knobPointerImage, 0, 0.0f, 0.0f, 0.0f, true, OpBlendSourceAlpha);
    knob->setBackgroundImage(&panelBackgroundImage, x, y);
    knob->defaultValue = synthCalls.defaultValue(index);
    // The index is used unchecked here and in the other makers, so it must be a valid parameter
    // index. A second control made for the same index takes the first one's place in the table.
    controls[index] = knob;
}

// A null text leaves out the caption row and moves the button up into its place. At y = 100 a
// captioned choice has its caption from 100 to 112 and its button from 112 to 124; a bare one has
// its button from 100 to 112.
void SynthEditor::addChoice(View* parent, const char* text, int x, int y, int index) {
    const int width = text ? standardWidth : bareChoiceWidth;
    const int buttonTop = text ? y + rowHeight : y;
    if (text) {
        addCaptionLabel(parent, text, {x, y, x + standardWidth, y + rowHeight});
    }
    const Rect buttonBounds = {x, buttonTop, x + width, buttonTop + rowHeight};
    auto* button = new PopupButton(&buttonBounds, &choiceListBuilder, &parameterListener, index);
    parent->adoptChild(button);

    // Given from the button's own corner, not the panel's, and covering the whole button.
    const Rect labelBounds = {0, 0, width, rowHeight};
    auto* label = new Label(&labelBounds, synthCalls.readParameterDisplay(index).chars);
    button->adoptChild(label);
    label->font = &smallFont;
    label->textColor = colorAccent;
    label->offsetY = 1;
    label->background->style = 0;
    label->background->bodyColor = colorGrey20;
    label->background->framed = true;
    label->background->frameColor = text ? colorGrey30 : colorAccent;
    // Kept by parameter index, apart from the button, because the label holds the value's text
    // while the button holds its number.
    valueLabels[index] = label;

    // Measured from the right edge, so the arrow keeps its distance at either width: 86 wide puts
    // it from 74 to 79.
    const Rect arrowBounds = {width - 12, 4, width - 7, 7};
    auto* arrow = new ImageView(&arrowBounds, &arrowDownImage);
    label->adoptChild(arrow);
    arrow->blended = true;

    // A choice's value is the index of an item, not the parameter's fraction, so it is converted
    // first. The accessible list compares this value with the item indexes to find the selected
    // one.
    button->setValue(choiceIndex(index, synthCalls.getParameterValue(index)));
    controls[index] = button;
}

// Takes two rows: at y = 50 the caption runs from 50 to 62 and the bar from 62 to 74.
void SynthEditor::addSlider(View* parent, const char* text, int x, int y, int index, bool centred) {
    addCaptionLabel(parent, text, {x, y, x + standardWidth, y + rowHeight});
    const Rect bounds = {x, y + rowHeight, x + standardWidth, y + 2 * rowHeight};
    auto* slider =
        new Slider(&bounds, &parameterListener, index, synthCalls.stepCount(index), centred);
    parent->adoptChild(slider);
    slider->backColor = colorGrey20;
    slider->frameColor = colorGrey30;
    slider->barColor = colorAccent;
    // Unlike a choice, a slider holds the parameter's value as the synthesizer gives it, without
    // conversion.
    slider->setValue(synthCalls.getParameterValue(index));
    slider->defaultValue = synthCalls.defaultValue(index);
    controls[index] = slider;
}

void SynthEditor::addSwitch(View* parent, const char* text, int x, int y, int index) {
    // The caption starts 16 to the right of x, which leaves a gap of 4 after the switch's 12.
    addCaptionLabel(parent, text, {x + 16, y, x + 140, y + rowHeight})->hAlign = 0;
    controls[index] =
        addSwitchButton(parent, {x, y, x + rowHeight, y + rowHeight}, &parameterListener, index);
}

// Everything sits one row below y, so the switch lines up with the button or bar of a captioned
// choice or slider placed at the same y. The switch takes the last 12 of the standard width, and
// the caption ends 4 before it.
void SynthEditor::addSwitchLeftCaption(View* parent, const char* text, int x, int y, int index) {
    addCaptionLabel(parent, text, {x, y + rowHeight, x + standardWidth - 16, y + 2 * rowHeight});
    controls[index] = addSwitchButton(
        parent,
        {x + standardWidth - rowHeight, y + rowHeight, x + standardWidth, y + 2 * rowHeight},
        &parameterListener, index);
}

// Options are not parameters: their state comes from the vendor channel and
// they have no entry in the parameter tables.
void SynthEditor::addOptionToggle(View* parent, const char* text, int x, int y, int option) {
    addCaptionLabel(parent, text, {x + 16, y, x + 140, y + rowHeight})->hAlign = 0;
    ToggleButton* toggle =
        addSwitchButton(parent, {x, y, x + rowHeight, y + rowHeight}, &optionListener, option);
    // An option outside the table still gets its switch, but its caption is not recorded. The
    // table keeps just the pointer, so the text must outlive its use there, as a string literal
    // does.
    if (option >= 0 && option < optionCount) {
        optionCaptions[option] = text;
    }
    // The answer is a whole number and becomes the switch's value directly: 0 is off and 1 is on.
    toggle->setValue(static_cast<float>(synthCalls.vendorCommand(CmdGetOption, option)));
}
