// The plug-in's ports and names, shared by the plug-in, its user interface
// and the generator of the bundle's description, so the three cannot
// disagree about an index.
#pragma once

#include "synth/parameter_table.h"

#include <string>

// The plug-in's and the user interface's identities.
inline constexpr const char* pluginUri = "urn:vorn:synth";
inline constexpr const char* uiUri = "urn:vorn:synth#ui";

// One control input per parameter, index for index; then the rest.
enum PortIndex : int {
    PortMidiIn = ParameterCount,
    PortVoiceCount,
    PortVoiceHighlight,
    PortAudioOut,
    PortTotal,
};

// The port symbol of parameter `index`: its name in lower case, every run of
// other characters one underscore ("osc.A waveform" is osc_a_waveform).
std::string parameterSymbol(int index);
