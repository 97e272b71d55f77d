#include "editor/synth_calls.h"

#include <climits>
#include <cstring>

// The synthesizer's dynamic type is not one the module knows, so checking it
// against SynthPlugin would object to every real synthesizer. Only the
// functions that touch the synthesizer go without the check.
#define FOREIGN_CALL __attribute__((no_sanitize("vptr")))

namespace {

// Whatever the synthesizer left in the buffer, the last byte ends the text.
SynthText terminated(SynthText text) {
    text.chars[SynthTextSize - 1] = '\0';
    return text;
}

// The synthesizer takes every value as a fraction 0..1. The panel's gestures
// stay inside by themselves; a value from outside can only be one the
// synthesizer gave the panel (a default, an automated value) coming back, and
// it goes back clamped, a NaN as 0.
float parameterFraction(float value) {
    if (!(value >= 0.0f)) {
        return 0.0f;
    }
    return value > 1.0f ? 1.0f : value;
}

} // namespace

FOREIGN_CALL SynthCalls::SynthCalls(SynthPlugin* synth, void* editor) : synth(synth) {
    if (!synth) {
        return;
    }
    synth->flags |= HasEditor;
    synth->editor = editor;
    reportedCount = synth->parameterCount > 0 ? synth->parameterCount : 0;
}

FOREIGN_CALL float SynthCalls::getParameterValue(int index) const {
    return isKnownParameter(index) ? synth->getParameterValue(index) : 0.0f;
}

FOREIGN_CALL void SynthCalls::changeParameter(int index, float value) const {
    if (isKnownParameter(index)) {
        synth->changeParameter(index, parameterFraction(value));
    }
}

FOREIGN_CALL SynthText SynthCalls::readParameterName(int index) const {
    SynthText text;
    if (isKnownParameter(index)) {
        synth->readParameterName(index, text.chars);
    }
    return terminated(text);
}

FOREIGN_CALL SynthText SynthCalls::readParameterDisplay(int index) const {
    SynthText text;
    if (isKnownParameter(index)) {
        synth->readParameterDisplay(index, text.chars);
    }
    return terminated(text);
}

FOREIGN_CALL int SynthCalls::stepCount(int index) const {
    ParameterProperties properties = {};
    if (!isKnownParameter(index) || !synth->readParameterProperties(index, &properties)) {
        return 0;
    }
    // Widened first: the bounds may be any two 32-bit numbers.
    const long long steps =
        static_cast<long long>(properties.maximum) - static_cast<long long>(properties.minimum);
    return steps < 0 ? 0 : steps > INT_MAX ? INT_MAX : static_cast<int>(steps);
}

FOREIGN_CALL int SynthCalls::getProgramIndex() const {
    return synth ? synth->getProgramIndex() : 0;
}

FOREIGN_CALL void SynthCalls::selectProgram(int program) const {
    if (synth) {
        synth->selectProgram(program);
    }
}

FOREIGN_CALL SynthText SynthCalls::readProgramName() const {
    SynthText text;
    if (synth) {
        synth->readProgramName(text.chars);
    }
    return terminated(text);
}

FOREIGN_CALL SynthText SynthCalls::readProgramNameAt(int category, int program) const {
    SynthText text;
    if (synth) {
        synth->readProgramNameAt(category, program, text.chars);
    }
    return terminated(text);
}

FOREIGN_CALL SynthText SynthCalls::readInfoText() const {
    SynthText text;
    if (synth) {
        synth->readInfoText(text.chars);
    }
    return terminated(text);
}

FOREIGN_CALL void SynthCalls::synthIdle() const {
    if (synth) {
        synth->synthIdle();
    }
}

FOREIGN_CALL void SynthCalls::notifyDisplayChanged() const {
    if (synth) {
        synth->notifyDisplayChanged();
    }
}

FOREIGN_CALL int SynthCalls::vendorCommand(int command, std::intptr_t value) const {
    return synth ? synth->vendorCommand(VendorTag, command, value, 0.0f) : 0;
}

SynthText SynthCalls::choiceText(int parameter, float value) const {
    SynthText text;
    if (isKnownParameter(parameter)) {
        ChoiceTextRequest request = {text.chars, parameter, &value};
        vendorCommand(CmdChoiceText, reinterpret_cast<std::intptr_t>(&request));
    }
    return terminated(text);
}

SynthText SynthCalls::optionName(int option) const {
    SynthText text;
    OptionNameRequest request = {text.chars, option};
    vendorCommand(CmdOptionName, reinterpret_cast<std::intptr_t>(&request));
    return terminated(text);
}

float SynthCalls::defaultValue(int parameter) const {
    float value = 0.0f;
    if (isKnownParameter(parameter)) {
        DefaultValueRequest request = {parameter, &value};
        vendorCommand(CmdDefaultValue, reinterpret_cast<std::intptr_t>(&request));
    }
    return value;
}

// The synthesizer is promised 255 bytes for the name but may write more, so
// it writes into a scratch buffer far larger than that, of which only a
// text's worth is kept.
int SynthCalls::loadWave(SynthText& name) const {
    static constexpr std::size_t scratchSize = 4096;
    char scratch[scratchSize] = {};
    const int result = vendorCommand(CmdLoadWave, reinterpret_cast<std::intptr_t>(scratch));
    scratch[scratchSize - 1] = '\0';
    name = {};
    std::memcpy(name.chars, scratch, SynthTextSize - 1);
    return result;
}
