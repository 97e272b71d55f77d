// Values between the panel's controls and the synthesizer, both ways.
#include "editor/synth_editor.h"

#include "widgets/bevel.h"
#include "widgets/label.h"
#include "widgets/popup_button.h"

void SynthEditor::showInfo(const char* line1, const char* line2) {
    if (!infoBox) {
        return;
    }
    infoLine1->setText(line1);
    infoLine2->setText(line2);
    infoBox->dirty = true;
    accessiblePanel.note(AccChangeName, accessibleInfoLineId(1));
    accessiblePanel.note(AccChangeName, accessibleInfoLineId(2));
}

bool SynthEditor::isChoice(const Control* control) {
    return dynamic_cast<const PopupButton*>(control) != nullptr;
}

// A parameter with no steps has no items, so its choice stays on the first
// rather than going to a negative index.
float SynthEditor::choiceIndex(int index, float value) const {
    const int steps = synthCalls.stepCount(index);
    return static_cast<float>(steps > 1 ? steps - 1 : 0) * value;
}

// Moves the control without telling its listener: the synthesizer already
// has the value. A choice's value text follows; nothing else is echoed.
void SynthEditor::setParameter(int index, float value) {
    if (!rootView) {
        return;
    }
    Control* control = boundControl(index);
    if (!control) {
        return;
    }
    if (isChoice(control)) {
        control->setValue(choiceIndex(index, value));
    } else {
        control->setValue(value);
    }
    if (Label* label = valueLabels[index]) {
        label->setText(synthCalls.readParameterDisplay(index).chars);
    }
    accessiblePanel.noteParameter(index);
}

// A choice holds an item index, which the synthesizer wants as a fraction of
// its steps, however many there are: sent as it is, item 10 of 20 would be
// 10. (Two items give 0 and 1 either way.) A stepped slider already holds
// that fraction (it snaps to its steps itself), so only choices are divided.
void ParameterListener::valueChanged(ViewContext*, Control* control) {
    SynthCalls& calls = editor->synthCalls;
    const int index = control->tag;
    const int steps = calls.stepCount(index);
    float value = control->getValue();
    if (SynthEditor::isChoice(control) && steps >= 3) {
        value = value / static_cast<float>(steps - 1);
    }
    calls.changeParameter(index, value);
    editor->accessiblePanel.noteParameter(index);
    const SynthText name = calls.readParameterName(index);
    const SynthText display = calls.readParameterDisplay(index);
    editor->showInfo(name.chars, display.chars);
}

void OptionListener::valueChanged(ViewContext*, Control* control) {
    SynthCalls& calls = editor->synthCalls;
    OptionStateRecord state = {control->getValue() > 0.5f ? 1 : 0, control->tag};
    calls.vendorCommand(CmdSetOption, reinterpret_cast<std::intptr_t>(&state));
    editor->accessiblePanel.note(AccChangeState, accessibleOptionId(control->tag));
    if (editor->infoBox) {
        editor->showInfo(calls.optionName(state.option).chars,
                         state.enabled ? "Enabled" : "Disabled");
    }
}
