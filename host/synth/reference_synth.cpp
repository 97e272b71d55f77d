#include "synth/reference_synth.h"

#include "editor/editor_base.h"
#include "synth/file_codes.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies as much of `text` as fits a buffer of `size` bytes, always ending it.
void copyText(char* out, const std::string& text, std::size_t size = SynthTextSize) {
    if (!out)
        return;
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

std::string call(const char* name, const std::string& arguments) {
    return std::string(name) + "(" + arguments + ")";
}

std::string pair(int index, float value) {
    return std::to_string(index) + ", " + logNumber(value);
}

// The voice display shows three characters at most.
int displayableCount(int count) {
    return std::clamp(count, -99, 999);
}

} // namespace

ReferenceSynth::ReferenceSynth(SynthSettings settings)
    : state(std::move(settings)), log(state.settings().callLogPath) {
    parameterCount = ParameterCount;
}

float ReferenceSynth::getParameterValue(int index) {
    const float value = state.value(index);
    log.add(call("getParameterValue", std::to_string(index)) + " -> " + logNumber(value));
    return value;
}

void ReferenceSynth::changeParameter(int index, float value) {
    log.add(call("changeParameter", pair(index, value)));
    state.setValue(index, value);
    // As with automation, the editor hears back the value that now sounds,
    // which is what refreshes a choice's value text.
    if (isParameterIndex(index))
        tellEditor(index);
}

int ReferenceSynth::getProgramIndex() {
    const int program = state.currentProgram();
    log.add(call("getProgramIndex", "") + " -> " + std::to_string(program));
    return program;
}

void ReferenceSynth::selectProgram(int program) {
    log.add(call("selectProgram", std::to_string(program)));
    if (!isProgramIndex(program))
        return;
    state.selectProgram(program);
    tellEditorAll();
}

void ReferenceSynth::readProgramName(char* text) {
    const std::string& name = state.programName(state.currentProgram());
    copyText(text, name);
    log.add(call("readProgramName", "") + " -> " + logText(name.c_str()));
}

void ReferenceSynth::readParameterDisplay(int index, char* text) {
    const std::string display = state.displayText(index);
    copyText(text, display);
    log.add(call("readParameterDisplay", std::to_string(index)) + " -> " +
            logText(display.c_str()));
}

void ReferenceSynth::readParameterName(int index, char* text) {
    const std::string name = isParameterIndex(index) ? parameterSpec(index).name : std::string();
    copyText(text, name);
    log.add(call("readParameterName", std::to_string(index)) + " -> " + logText(name.c_str()));
}

void ReferenceSynth::synthIdle() {
    log.add(call("synthIdle", ""));
}

bool ReferenceSynth::readProgramNameAt(int category, int program, char* text) {
    const bool known = isProgramIndex(program);
    const std::string& name = state.programName(program);
    copyText(text, name);
    log.add(call("readProgramNameAt", std::to_string(category) + ", " + std::to_string(program)) +
            " -> " + (known ? "true " : "false ") + logText(name.c_str()));
    return known;
}

void ReferenceSynth::notifyDisplayChanged() {
    log.add(call("notifyDisplayChanged", ""));
}

void ReferenceSynth::readInfoText(char* text) {
    const std::string info = state.infoText();
    copyText(text, info);
    log.add(call("readInfoText", "") + " -> " + logText(info.c_str()));
}

int ReferenceSynth::vendorCommand(int tag, int command, std::intptr_t value, float) {
    std::string line;
    const int result = tag == VendorTag ? this->command(command, value, line) : 0;
    if (tag != VendorTag)
        line =
            call("vendorCommand", "tag " + logCode(tag) + ", command " + std::to_string(command)) +
            " -> 0";
    log.add(std::move(line));
    return result;
}

int ReferenceSynth::command(int command, std::intptr_t value, std::string& line) {
    // Each case answers and leaves the log line in `line`.
    auto finish = [&line](const char* name, const std::string& arguments,
                          const std::string& result) {
        line = call("vendorCommand",
                    arguments.empty() ? std::string(name) : std::string(name) + ", " + arguments) +
               " -> " + result;
    };
    auto* pointer = reinterpret_cast<void*>(value);
    switch (command) {
    case CmdChoiceText: {
        auto* request = static_cast<ChoiceTextRequest*>(pointer);
        if (!request || !request->text || !request->value)
            return finish("CmdChoiceText", "null", "0"), 0;
        const std::string text = state.choiceText(request->parameter, *request->value);
        copyText(request->text, text);
        finish("CmdChoiceText",
               "parameter " + std::to_string(request->parameter) + ", value " +
                   logNumber(*request->value),
               "1 " + logText(text.c_str()));
        return 1;
    }
    case CmdOptionName: {
        auto* request = static_cast<OptionNameRequest*>(pointer);
        if (!request || !request->text)
            return finish("CmdOptionName", "null", "0"), 0;
        const char* name = SynthEngine::optionName(request->option);
        copyText(request->text, name);
        finish("CmdOptionName", "option " + std::to_string(request->option), "1 " + logText(name));
        return 1;
    }
    case CmdVoiceCount: {
        const int count = displayableCount(state.voices().voiceCount());
        finish("CmdVoiceCount", "", std::to_string(count));
        return count;
    }
    case CmdVoiceHighlight: {
        const int highlight = state.voices().atLimit() && state.voices().voiceCount() > 0 ? 1 : 0;
        finish("CmdVoiceHighlight", "", std::to_string(highlight));
        return highlight;
    }
    case CmdGetOption: {
        const int enabled = state.option(static_cast<int>(value)) ? 1 : 0;
        finish("CmdGetOption", "option " + std::to_string(value), std::to_string(enabled));
        return enabled;
    }
    case CmdLoadInstrument: {
        const int result = state.loadProgram();
        finish("CmdLoadInstrument", "", logCode(result));
        return result;
    }
    case CmdSaveInstrument: {
        const int result = state.saveProgram();
        finish("CmdSaveInstrument", "", logCode(result));
        return result;
    }
    case CmdLoadBank: {
        const int result = state.loadBank();
        finish("CmdLoadBank", "", logCode(result));
        return result;
    }
    case CmdSaveBank: {
        const int result = state.saveBank();
        finish("CmdSaveBank", "", logCode(result));
        return result;
    }
    case CmdLoadWave: {
        auto* name = static_cast<char*>(pointer);
        const int result = name ? state.loadWave() : FileBadName;
        if (result == FileOk)
            copyText(name, state.wave().name, WaveNameLimit + 1);
        finish("CmdLoadWave", "",
               logCode(result) +
                   (result == FileOk ? " " + logText(state.wave().name.c_str()) : ""));
        return result;
    }
    case CmdClearProgram: {
        const bool known = isProgramIndex(static_cast<int>(value));
        state.clearProgram(static_cast<int>(value));
        finish("CmdClearProgram", "program " + std::to_string(value), known ? "1" : "0");
        return known ? 1 : 0;
    }
    case CmdSetOption: {
        auto* record = static_cast<OptionStateRecord*>(pointer);
        if (!record)
            return finish("CmdSetOption", "null", "0"), 0;
        state.setOption(record->option, record->enabled != 0);
        const bool known = record->option >= 0 && record->option < OptionCount;
        finish("CmdSetOption",
               "option " + std::to_string(record->option) + ", enabled " +
                   std::to_string(record->enabled),
               known ? "1" : "0");
        return known ? 1 : 0;
    }
    case CmdDefaultValue: {
        auto* request = static_cast<DefaultValueRequest*>(pointer);
        if (!request || !request->value)
            return finish("CmdDefaultValue", "null", "0"), 0;
        const bool known = isParameterIndex(request->parameter);
        if (known)
            *request->value = state.defaultValue(request->parameter);
        finish("CmdDefaultValue", "parameter " + std::to_string(request->parameter),
               known ? "1 " + logNumber(*request->value) : "0");
        return known ? 1 : 0;
    }
    default:
        finish("command", std::to_string(command) + ", value " + std::to_string(value), "0");
        return 0;
    }
}

bool ReferenceSynth::readParameterProperties(int index, ParameterProperties* out) {
    const int steps = state.steps(index);
    const bool stepped = steps >= 2 && out;
    if (stepped) {
        std::memset(out, 0, sizeof *out);
        out->minimum = 0;
        out->maximum = steps;
    }
    log.add(call("readParameterProperties", std::to_string(index)) + " -> " +
            (stepped ? "true 0.." + std::to_string(steps) : std::string("false")));
    return stepped;
}

void ReferenceSynth::automateParameter(int index, float value) {
    log.add("host: " + call("automateParameter", pair(index, value)));
    if (!isParameterIndex(index))
        return;
    state.setValue(index, value);
    tellEditor(index);
}

void ReferenceSynth::hostSelectProgram(int program) {
    log.add("host: " + call("selectProgram", std::to_string(program)));
    if (!isProgramIndex(program))
        return;
    state.selectProgram(program);
    tellEditorAll();
}

void ReferenceSynth::noteOn(int note) {
    log.add("host: " + call("noteOn", std::to_string(note)));
    state.voices().noteOn(note);
}

void ReferenceSynth::noteOff(int note) {
    log.add("host: " + call("noteOff", std::to_string(note)));
    state.voices().noteOff(note);
}

void ReferenceSynth::midiProgramChange(int program) {
    log.add("host: " + call("midiProgramChange", std::to_string(program)));
    if (!state.option(OptionRespectProgramChange) || !isProgramIndex(program))
        return;
    state.selectProgram(program);
    tellEditorAll();
}

void ReferenceSynth::midiAllNotesOff() {
    log.add("host: " + call("midiAllNotesOff", ""));
    if (state.option(OptionRespectAllNotesOff))
        state.voices().allNotesOff();
}

void ReferenceSynth::idleEditor() {
    if (EditorInterface* editorObject = editorInterface()) {
        log.add("editor: " + call("idle", ""));
        editorObject->idle();
    }
}

void ReferenceSynth::deleteEditor() {
    if (EditorInterface* editorObject = editorInterface()) {
        log.add("editor: " + call("delete", ""));
        delete editorObject;
    }
    editor = nullptr;
    flags &= ~HasEditor;
}

EditorInterface* ReferenceSynth::editorInterface() const {
    return static_cast<EditorInterface*>(editor);
}

void ReferenceSynth::tellEditor(int index) {
    if (EditorInterface* editorObject = editorInterface()) {
        const float value = state.value(index);
        log.add("editor: " + call("setParameter", pair(index, value)));
        editorObject->setParameter(index, value);
    }
}

void ReferenceSynth::tellEditorAll() {
    for (int i = 0; i < ParameterCount; ++i)
        tellEditor(i);
}
