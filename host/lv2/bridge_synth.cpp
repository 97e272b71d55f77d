#include "lv2/bridge_synth.h"

#include "lv2/plugin_ports.h"

#include <algorithm>
#include <cmath>

namespace {

// The voice display shows three characters at most.
constexpr float MostVoices = 999.0f;

} // namespace

BridgeSynth::BridgeSynth(SynthSettings settings, PortWriter writer)
    : ReferenceSynth(std::move(settings)), write(std::move(writer)) {
    for (int index = 0; index < ParameterCount; ++index) {
        engine().setValue(index, parameterInfo(index).defaultValue);
        portValues[static_cast<std::size_t>(index)] = engine().value(index);
    }
}

void BridgeSynth::changeParameter(int index, float value) {
    ReferenceSynth::changeParameter(index, value);
    writeChangedPorts();
}

void BridgeSynth::selectProgram(int program) {
    ReferenceSynth::selectProgram(program);
    writeChangedPorts();
}

int BridgeSynth::vendorCommand(int tag, int command, std::intptr_t value, float opt) {
    const int result = ReferenceSynth::vendorCommand(tag, command, value, opt);
    // Loading a program or clearing one may change what sounds.
    writeChangedPorts();
    return result;
}

void BridgeSynth::portEvent(int port, float value) {
    if (port >= 0 && port < ParameterCount) {
        // A value the editor already shows (the host repeating what this side
        // wrote) would only move a control being dragged back.
        if (value != engine().value(port)) {
            automateParameter(port, value);
        }
        portValues[static_cast<std::size_t>(port)] = engine().value(port);
        return;
    }
    if (std::isnan(value)) {
        return;
    }
    // The plug-in counts the voices; this side only shows them.
    if (port == PortVoiceCount) {
        const int count = static_cast<int>(std::clamp(value, 0.0f, MostVoices));
        if (count != voiceCount) {
            forceResult(CmdVoiceCount, voiceCount = count);
        }
    } else if (port == PortVoiceHighlight) {
        const int busy = value > 0.5f ? 1 : 0;
        if (busy != voiceHighlight) {
            forceResult(CmdVoiceHighlight, voiceHighlight = busy);
        }
    }
}

void BridgeSynth::writeChangedPorts() {
    for (int index = 0; index < ParameterCount; ++index) {
        float& port = portValues[static_cast<std::size_t>(index)];
        const float value = engine().value(index);
        if (value != port) {
            port = value;
            write(index, value);
        }
    }
}
