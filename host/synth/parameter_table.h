// The reference synthesizer's parameters: what each one is called, how its
// 0…1 value reads to a user, where it starts and how many positions it has.
#pragma once

#include <string>
#include <vector>

enum class ValueFormat {
    Percent,        // 0 … 100 %
    BipolarPercent, // −100 … +100 %, centre at 0.5
    Pan,            // L 100 … center … R 100
    Cents,          // −100 … +100 ct
    Integer,        // low … high in `steps` positions, with a unit
    Frequency,      // exponential from low to high Hz
    Time,           // cubic from 0 to high ms
    Decibels,       // gain 0 … 2 as dB
    Route,          // crossfade between two destinations
    VoiceMode,      // mono below 0.1, else poly 2 … 32
    Choice,         // one of `items`
    GlideLogic,     // three items whose names follow the voice mode
    Switch,         // off / on
};

struct ParameterInfo {
    std::string name;
    ValueFormat format;
    float defaultValue;
    // Positions the value snaps to: 0 for continuous, else the item count of a
    // choice, 2 for a switch, or the position count of a stepped slider.
    int steps = 0;
    float low = 0.0f;
    float high = 1.0f;
    std::string unit;               // Integer: unit; Route: "first/second"
    std::vector<std::string> items; // Choice: item names
};

// Parameters 0 to 105 sit on the editor's panel; the two after them are
// performance controls that the panel does not show.
constexpr int ParameterCount = 108;

// Index of the voice mode, which decides how the glide logic's items read.
constexpr int VoiceModeParameter = 89;
constexpr int GlideLogicParameter = 97;
constexpr int UnisonVoicesParameter = 101;

const ParameterInfo& parameterInfo(int index);
bool isParameterIndex(int index);

// The position a value stands for on a stepped parameter: 0 … steps − 1.
int stepPosition(const ParameterInfo& info, float value);
// The value of position `position` on a stepped parameter.
float positionValue(const ParameterInfo& info, int position);
