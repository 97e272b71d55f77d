/*
 * Answers the editor's calls and the music host's events from one SynthEngine and logs each of
 * them. A change follows one path: log the call, check the index, store the value in the engine,
 * then tell the editor. The editor is told what the engine holds rather than what the caller
 * passed, so storing has to come first. Host and editor operations differ mainly in their log
 * prefix and in whether the controller map is touched.
 */
#include "synth/reference_synth.h"

#include "editor/editor_base.h"
#include "synth/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

std::string pair(int index, float value) {
    return std::to_string(index) + ", " + logNumber(value);
}

} // namespace

ReferenceSynth::ReferenceSynth(SynthSettings settings)
    : state(std::move(settings)), log(state.settings().callLogPath),
      forcedResults(state.settings().forcedResults) {
    parameterCount = ParameterCount;
}

float ReferenceSynth::getParameterValue(int index) {
    const float value = state.value(index);
    log.add(logCall("getParameterValue", std::to_string(index)) + " -> " + logNumber(value));
    return value;
}

void ReferenceSynth::changeParameter(int index, float value) {
    // Logged before the check, so calls with a bad index show up in the log too.
    log.add(logCall("changeParameter", pair(index, value)));
    if (!isParameterIndex(index)) {
        return;
    }
    state.setValue(index, value);
    // Only changes made by the editor touch the controller map; automation and MIDI controllers
    // don't.
    controllers.touch(index);
    // As with automation, the editor hears back the value that now sounds,
    // which is what refreshes a choice's value text.
    tellEditorAfterChange(index);
}

int ReferenceSynth::getProgramIndex() {
    const int program = state.currentProgram();
    log.add(logCall("getProgramIndex", "") + " -> " + std::to_string(program));
    return program;
}

void ReferenceSynth::selectProgram(int program) {
    log.add(logCall("selectProgram", std::to_string(program)));
    if (!isProgramIndex(program)) {
        return;
    }
    state.selectProgram(program);
    // A new program can change any parameter, so the editor hears all of them again.
    tellEditorAll();
}

void ReferenceSynth::readProgramName(char* text) {
    const std::string& name = state.programName(state.currentProgram());
    copyText(text, name);
    log.add(logCall("readProgramName", "") + " -> " + logText(name.c_str()));
}

void ReferenceSynth::readParameterDisplay(int index, char* text) {
    const std::string display = state.displayText(index);
    copyText(text, display);
    log.add(logCall("readParameterDisplay", std::to_string(index)) + " -> " +
            logText(display.c_str()));
}

void ReferenceSynth::readParameterName(int index, char* text) {
    // parameterInfo throws on a bad index, so that case is caught here and gives an empty name.
    const std::string name = isParameterIndex(index) ? parameterInfo(index).name : std::string();
    copyText(text, name);
    log.add(logCall("readParameterName", std::to_string(index)) + " -> " + logText(name.c_str()));
}

void ReferenceSynth::synthIdle() {
    log.add(logCall("synthIdle", ""));
}

// The category is only logged and doesn't affect the answer. The text is written even when the
// result is false.
bool ReferenceSynth::readProgramNameAt(int category, int program, char* text) {
    const bool known = isProgramIndex(program);
    const std::string& name = state.programName(program);
    copyText(text, name);
    log.add(
        logCall("readProgramNameAt", std::to_string(category) + ", " + std::to_string(program)) +
        " -> " + (known ? "true " : "false ") + logText(name.c_str()));
    return known;
}

void ReferenceSynth::notifyDisplayChanged() {
    log.add(logCall("notifyDisplayChanged", ""));
}

void ReferenceSynth::readInfoText(char* text) {
    const std::string info = state.infoText();
    copyText(text, info);
    log.add(logCall("readInfoText", "") + " -> " + logText(info.c_str()));
}

bool ReferenceSynth::readParameterProperties(int index, ParameterProperties* out) {
    const int steps = state.reportedSteps(index);
    // A null out gives false even for a stepped parameter, and out is left untouched whenever the
    // result is false.
    const bool stepped = steps > 0 && out;
    if (stepped) {
        // Clears the fields that aren't set below, so the caller doesn't read leftovers from its
        // own memory.
        std::memset(out, 0, sizeof *out);
        out->minimum = 0;
        out->maximum = steps;
    }
    log.add(logCall("readParameterProperties", std::to_string(index)) + " -> " +
            (stepped ? "true 0.." + std::to_string(steps) : std::string("false")));
    return stepped;
}

void ReferenceSynth::automateParameter(int index, float value) {
    log.add("host: " + logCall("automateParameter", pair(index, value)));
    if (!isParameterIndex(index)) {
        return;
    }
    state.setValue(index, value);
    tellEditorAfterChange(index);
}

void ReferenceSynth::hostSelectProgram(int program) {
    log.add("host: " + logCall("selectProgram", std::to_string(program)));
    if (!isProgramIndex(program)) {
        return;
    }
    state.selectProgram(program);
    tellEditorAll();
}

void ReferenceSynth::noteOn(int note) {
    log.add("host: " + logCall("noteOn", std::to_string(note)));
    state.voices().noteOn(note);
}

void ReferenceSynth::noteOff(int note) {
    log.add("host: " + logCall("noteOff", std::to_string(note)));
    state.voices().noteOff(note);
}

void ReferenceSynth::midiControlChange(int controller, int value) {
    log.add("host: " + logCall("midiControlChange",
                               std::to_string(controller) + ", " + std::to_string(value)));
    // A negative index means the controller drives no parameter; the message is then logged and
    // nothing else happens.
    const int index = controllers.route(controller);
    if (index < 0) {
        return;
    }
    // Maps 0 … 127 onto 0 … 1: 64 gives about 0.504, and anything above 127 counts as 127 and
    // gives 1.
    state.setValue(index, static_cast<float>(std::clamp(value, 0, 127)) / 127.0f);
    tellEditorAfterChange(index);
}

void ReferenceSynth::midiProgramChange(int program) {
    log.add("host: " + logCall("midiProgramChange", std::to_string(program)));
    // Without the option the message is logged but the program stays as it is; hostSelectProgram
    // doesn't ask the option.
    if (!state.option(OptionRespectProgramChange) || !isProgramIndex(program)) {
        return;
    }
    state.selectProgram(program);
    tellEditorAll();
}

void ReferenceSynth::midiAllNotesOff() {
    log.add("host: " + logCall("midiAllNotesOff", ""));
    if (state.option(OptionRespectAllNotesOff)) {
        state.voices().allNotesOff();
    }
}

void ReferenceSynth::logHostStep(const char* name, const std::string& text) {
    log.add("host: " + logCall(name, logText(text.c_str())));
}

bool ReferenceSynth::openEditor(void* parentWindow) {
    EditorInterface* editorObject = editorInterface();
    if (!editorObject) {
        return false;
    }
    // Logged before the attempt, so an open that fails also leaves a line.
    log.add("editor: " + logCall("open", ""));
    if (!editorObject->open(parentWindow)) {
        return false;
    }
    tellEditorAll();
    return true;
}

// The editor stays registered and can be opened again; only deleteEditor forgets it.
void ReferenceSynth::closeEditor() {
    if (EditorInterface* editorObject = editorInterface()) {
        log.add("editor: " + logCall("close", ""));
        editorObject->close();
    }
}

void ReferenceSynth::idleEditor() {
    if (EditorInterface* editorObject = editorInterface()) {
        log.add("editor: " + logCall("idle", ""));
        editorObject->idle();
    }
}

void ReferenceSynth::deleteEditor() {
    if (EditorInterface* editorObject = editorInterface()) {
        log.add("editor: " + logCall("delete", ""));
        delete editorObject;
    }
    // Clearing the pointer and the flag keeps later calls away from the deleted object:
    // tellEditor, closeEditor and idleEditor do nothing once the pointer is null.
    editor = nullptr;
    flags &= ~HasEditor;
}

EditorInterface* ReferenceSynth::editorInterface() const {
    // The cast is unchecked, so whatever is registered in editor has to be an EditorInterface.
    return static_cast<EditorInterface*>(editor);
}

// Does nothing without an editor, so callers needn't check. With one, it logs a line for every
// value sent.
void ReferenceSynth::tellEditor(int index) {
    EditorInterface* editorObject = editorInterface();
    if (!editorObject) {
        return;
    }
    const float value = state.value(index);
    log.add("editor: " + logCall("setParameter", pair(index, value)));
    editorObject->setParameter(index, value);
}

// A change to 89 therefore sends two values, first 89 and then 97, although the stored value of 97
// hasn't changed.
void ReferenceSynth::tellEditorAfterChange(int index) {
    tellEditor(index);
    // The glide logic's item names follow the voice mode, so its value text
    // changes with it.
    if (index == VoiceModeParameter) {
        tellEditor(GlideLogicParameter);
    }
}

// Goes through tellEditor, so with an editor registered each call adds 108 lines to the log.
void ReferenceSynth::tellEditorAll() {
    for (int i = 0; i < ParameterCount; ++i) {
        tellEditor(i);
    }
}
