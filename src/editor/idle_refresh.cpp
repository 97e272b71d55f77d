// The header follows what changes inside the synthesizer without the editor
// being told: the voice count and its highlight, and the current program.
// It runs on every idle, also once per pass of a drag, so an idle in which
// nothing changed asks the three questions and touches nothing.
#include <cstdio>

#include "editor/command_listener.h"
#include "editor/synth_editor.h"
#include "widgets/label.h"
#include "widgets/popup_button.h"
#include "widgets/view.h"

void SynthEditor::idle() {
    if (voicesLabel) {
        refreshVoices();
    }
    refreshProgram();
    EditorBase::idle();
}

void SynthEditor::refreshVoices() {
    const int count = synthCalls.vendorCommand(CmdVoiceCount, 0);
    if (count != lastVoiceCount) {
        // Room for any 32-bit count; the label clips what does not fit.
        char text[16];
        std::snprintf(text, sizeof text, "%d", count);
        voicesLabel->setText(text);
        lastVoiceCount = count;
        accessiblePanel.note(AccChangeName, accessibleVoicesId);
    }
    const bool highlight = synthCalls.vendorCommand(CmdVoiceHighlight, 0) != 0;
    const Color color = highlight ? voicesHighlightColor : voicesNormalColor;
    if (voicesLabel->textColor != color) {
        voicesLabel->textColor = color;
        voicesLabel->dirty = true;
    }
}

// Runs while closed too, so that lastProgram keeps following the synthesizer.
void SynthEditor::refreshProgram() {
    if (synthCalls.getProgramIndex() == lastProgram) {
        return;
    }
    lastProgram = synthCalls.getProgramIndex();
    if (programNumberLabel) {
        char text[24];
        // Counted from one for the user; widened so the largest index counts up.
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(lastProgram) + 1);
        programNumberLabel->setText(text);
        programNumberLabel->dirty = true;
    }
    if (programSelector) {
        programSelector->setValue(static_cast<float>(lastProgram));
        if (programNameLabel) {
            programNameLabel->setText(synthCalls.readProgramNameAt(0, lastProgram).chars);
            programNameLabel->dirty = true;
        }
        programSelector->dirty = true;
        accessiblePanel.note(AccChangeValue, accessibleCommandId(HcSelectProgram));
    }
}
