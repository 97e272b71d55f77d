// Turns a parameter's 0…1 value into the text a user reads beside it.
#pragma once

#include "synth/parameter_table.h"

#include <string>

// The glide logic's item names change with the voice mode: poly modes (voice
// mode 0.1 and above) read Follow, Retain, Voice; mono reads Normal,
// Fingered, Afingered. The editor draws its list from the same pairs.
std::string glideLogicItem(int position, float voiceMode);

// voiceMode is the current value of the voice mode parameter; only the glide
// logic's text depends on it.
std::string displayText(const ParameterInfo& info, float value, float voiceMode);

// How many voices one note uses in the given voice mode: 1 for mono.
int polyphonyOf(float voiceMode);
