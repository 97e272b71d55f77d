// The reference synthesizer on the user interface's side of the plug-in: the
// SynthPlugin the editor is given. It answers the editor from the reference
// synthesizer's table, files and bank, as in vorn-host, while the plug-in's
// ports hold the sounding values: what the editor changes (a control, a
// program, a loaded file) is written to the ports, what the host changes on
// the ports reaches the editor, and the voice count and highlight are the
// plug-in's output ports.
#pragma once

#include "synth/reference_synth.h"

#include <array>
#include <functional>

class BridgeSynth : public ReferenceSynth {
  public:
    using PortWriter = std::function<void(int port, float value)>;

    // Starts where the plug-in starts, every parameter at its default.
    BridgeSynth(SynthSettings settings, PortWriter writer);

    void changeParameter(int index, float value) override;
    void selectProgram(int program) override;
    int vendorCommand(int tag, int command, std::intptr_t value, float opt) override;

    // A port's value as the host reports it.
    void portEvent(int port, float value);

  private:
    // Writes every parameter whose value differs from its port's.
    void writeChangedPorts();

    PortWriter write;
    // What the plug-in's parameter ports hold, as far as this side knows.
    std::array<float, ParameterCount> portValues{};
    int voiceCount = 0;
    int voiceHighlight = 0;
};
