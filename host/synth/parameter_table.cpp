/*
 * Builds one fixed table that describes the synthesizer's parameters, and answers lookups and step
 * conversions from it. Small maker functions fill in a ParameterInfo for each kind of value, group
 * functions bundle the rows of an oscillator, envelope or modulator, and buildTable appends
 * everything in order, so a row's place is its parameter index. The table is made on the first
 * lookup and only read afterwards. Program files store values by that index, so inserting,
 * removing or moving a row changes what saved files mean, and the index constants in the header
 * have to move with it.
 */
#include "synth/parameter_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The braces fill ParameterInfo by position, so this order has to follow the struct's field order.
// defaultValue is the 0 … 1 position, not the Hz, ms or semitones a user reads.
ParameterInfo info(std::string name, ValueFormat format, float defaultValue, int steps = 0,
                   float low = 0.0f, float high = 1.0f, std::string unit = {},
                   std::vector<std::string> items = {}) {
    return {std::move(name), format,          defaultValue, steps, low, high,
            std::move(unit), std::move(items)};
}

ParameterInfo percent(std::string name, float defaultValue) {
    return info(std::move(name), ValueFormat::Percent, defaultValue);
}

ParameterInfo bipolar(std::string name, float defaultValue = 0.5f) {
    return info(std::move(name), ValueFormat::BipolarPercent, defaultValue);
}

ParameterInfo cents(std::string name) {
    return info(std::move(name), ValueFormat::Cents, 0.5f);
}

// The default is a place on the exponential scale, not a frequency: 0.75 between 20 and 20000 Hz
// reads as 20 × 1000^0.75, about 3557 Hz. Such a scale needs low above zero.
ParameterInfo frequency(std::string name, float defaultValue, float low, float high) {
    return info(std::move(name), ValueFormat::Frequency, defaultValue, 0, low, high);
}

// With the cubic reading of ValueFormat::Time, a default of 0.1 on a 10000 ms range is 0.1³ ×
// 10000 = 10 ms and 0.4 is 640 ms, which gives short times more of the travel.
ParameterInfo time(std::string name, float defaultValue, float highMs) {
    return info(std::move(name), ValueFormat::Time, defaultValue, 0, 0.0f, highMs);
}

// A stepped slider from low to high, holding the position as a fraction of
// its steps.
ParameterInfo integer(std::string name, int low, int high, int defaultPosition, std::string unit) {
    // Both ends count as positions, so −24 … 24 has 49 positions and 48 gaps. defaultPosition is
    // in the slider's own units, not counted from zero: 0 gives 24 / 48 = 0.5, and 2 on a range of
    // 0 … 24 gives 2 / 24, about 0.083. high has to exceed low, or the division below is by zero.
    const int steps = high - low + 1;
    return info(std::move(name), ValueFormat::Integer,
                static_cast<float>(defaultPosition - low) / static_cast<float>(steps - 1), steps,
                static_cast<float>(low), static_cast<float>(high), std::move(unit));
}

ParameterInfo route(std::string name, std::string destinations) {
    return info(std::move(name), ValueFormat::Route, 0.0f, 0, 0.0f, 1.0f, std::move(destinations));
}

// A choice of 2 to 15 items, which the editor sends as i / (n − 1) for item i.
ParameterInfo choice(std::string name, std::vector<std::string> items, int defaultItem = 0) {
    // Counted before items is moved away below. Item 2 of the 8 waveforms becomes 2 / 7, about
    // 0.286; the divisor n − 1 is why a choice needs at least two items.
    const int n = static_cast<int>(items.size());
    return info(std::move(name), ValueFormat::Choice, static_cast<float>(defaultItem) / (n - 1), n,
                0.0f, 1.0f, {}, std::move(items));
}

// With two steps, stepPosition reads values from 0.5 up as on, since 0.5 × 1 rounds to 1.
ParameterInfo toggle(std::string name, bool on = false) {
    return info(std::move(name), ValueFormat::Switch, on ? 1.0f : 0.0f, 2);
}

// The length and order of these lists affect saved programs, which hold i / (n − 1) rather than a
// name. Item 6 of 8 is stored as 6 / 7; with a ninth item added, the same value gives 6 / 7 × 8 =
// 6.86 and reads as item 7.
const std::vector<std::string> waveforms = {"sine",  "triangle", "saw",   "square",
                                            "pulse", "supersaw", "noise", "wave"};
const std::vector<std::string> triggerModes = {"retrigger", "legato", "reset", "one shot"};
const std::vector<std::string> modulatorShapes = {"sine",   "triangle", "saw up",      "saw down",
                                                  "square", "random",   "sample&hold", "drift"};
const std::vector<std::string> biasModes = {"bipolar", "positive", "negative"};
const std::vector<std::string> speedRanges = {"slow", "normal", "fast", "audio"};

// The rows both oscillators share; buildTable adds the ones that differ. A row added here moves
// the indices after the first group by one and those after the second by two.
std::vector<ParameterInfo> oscillator(const std::string& osc) {
    return {
        choice(osc + " waveform", waveforms, 2),
        bipolar(osc + " pulsewidth"),
        percent(osc + " oscillator mod", 0.0f),
    };
}

// Seven rows, so env.A takes 59 … 65 and env.B 66 … 72 in the same order.
std::vector<ParameterInfo> envelope(const std::string& env) {
    return {
        time(env + " attack", 0.1f, 10000.0f),
        time(env + " decay", 0.4f, 10000.0f),
        percent(env + " sustain", 0.7f),
        time(env + " release", 0.35f, 10000.0f),
        bipolar(env + " keytrack"),
        choice(env + " trigger", triggerModes),
        toggle(env + " const.atk"),
    };
}

// Eight rows, so mod.A starts at 73, mod.B at 81, and matching controls lie 8 apart.
std::vector<ParameterInfo> modulator(const std::string& mod) {
    return {
        frequency(mod + " speed", 0.5f, 0.02f, 50.0f),
        time(mod + " delay", 0.0f, 5000.0f),
        choice(mod + " shape", modulatorShapes),
        percent(mod + " duty cycle", 0.5f),
        choice(mod + " bias", biasModes),
        toggle(mod + " note sync"),
        percent(mod + " keytrack", 0.0f),
        choice(mod + " range", speedRanges, 1),
    };
}

// Takes the group by value so that its strings can be moved out instead of copied. In the loop,
// info is the row and hides the function of that name.
void append(std::vector<ParameterInfo>& table, std::vector<ParameterInfo> more) {
    for (auto& info : more) {
        table.push_back(std::move(info));
    }
}

// The rows pushed here have to number exactly ParameterCount, because isParameterIndex tests
// against that constant while parameterInfo looks in the table itself.
std::vector<ParameterInfo> buildTable() {
    std::vector<ParameterInfo> t;
    t.reserve(ParameterCount);
    // Header: amplifier, envelope choice and panning (0 … 6).
    t.push_back(info("amp", ValueFormat::Decibels, 0.6f));
    t.push_back(choice("envelope mode", {"env.A", "env.B", "gate", "env.A x env.B"}));
    t.push_back(bipolar("amp mod.a"));
    t.push_back(bipolar("amp mod.b"));
    t.push_back(info("pan", ValueFormat::Pan, 0.5f));
    t.push_back(bipolar("pan mod.a"));
    t.push_back(bipolar("pan mod.b"));
    // Tuning and sync (7 … 15).
    t.push_back(choice("glide mode", {"off", "portamento", "glissando"}));
    t.push_back(time("glide rate", 0.3f, 5000.0f));
    t.push_back(choice("oct.range", {"-2 oct", "-1 oct", "0 oct", "+1 oct", "+2 oct"}, 2));
    t.push_back(choice("sync.mode", {"off", "hard", "soft", "reverse"}));
    t.push_back(bipolar("pitch env.A"));
    t.push_back(bipolar("pitch env.B"));
    t.push_back(bipolar("pitch mod.A"));
    t.push_back(bipolar("pitch mod.B"));
    t.push_back(choice("fm.mode", {"off", "linear A>B", "exp A>B", "linear B>A", "exp B>A"}));
    // Oscillator A (16 … 22).
    append(t, oscillator("osc.A"));
    t.push_back(bipolar("osc.A width env.A"));
    t.push_back(bipolar("osc.A width env.B"));
    t.push_back(bipolar("osc.A width mod.A"));
    t.push_back(bipolar("osc.A width mod.B"));
    // Oscillator B (23 … 32).
    append(t, oscillator("osc.B"));
    t.push_back(bipolar("osc.B keytrack", 1.0f));
    t.push_back(integer("osc.B coarse tune", -24, 24, 0, "st"));
    t.push_back(cents("osc.B fine tune"));
    t.push_back(bipolar("osc.B detune env.A"));
    t.push_back(bipolar("osc.B detune env.B"));
    t.push_back(bipolar("osc.B detune mod.A"));
    t.push_back(bipolar("osc.B detune mod.B"));
    // Mixer (33 … 38).
    t.push_back(percent("mixer osc.A", 0.8f));
    t.push_back(toggle("invert osc.A"));
    t.push_back(percent("mixer osc.B", 0.0f));
    t.push_back(toggle("invert osc.B"));
    t.push_back(toggle("ringmod"));
    t.push_back(percent("mixer noise", 0.0f));
    // Filter (39 … 50).
    t.push_back(choice("filter mode",
                       {"lowpass 12", "lowpass 24", "highpass 12", "highpass 24", "bandpass",
                        "notch", "peak", "allpass"},
                       1));
    t.push_back(choice("filter trigger", {"retrigger", "legato", "free run"}));
    t.push_back(frequency("filter frequency", 0.75f, 20.0f, 20000.0f));
    t.push_back(percent("filter resonance", 0.1f));
    t.push_back(bipolar("filter keytrack"));
    t.push_back(bipolar("filter freq.mod"));
    t.push_back(bipolar("filter reson.mod"));
    t.push_back(percent("filter saturation", 0.0f));
    t.push_back(bipolar("filter env.A"));
    t.push_back(bipolar("filter env.B"));
    t.push_back(bipolar("filter mod.A"));
    t.push_back(bipolar("filter mod.B"));
    // Waveshaper (51 … 58).
    t.push_back(
        choice("shaper mode", {"off", "soft clip", "hard clip", "fold", "sine", "rectify"}));
    t.push_back(percent("shaper depth", 0.0f));
    t.push_back(bipolar("shaper symmetry"));
    t.push_back(bipolar("shaper inp.frequency"));
    t.push_back(choice("shaper filter", {"off", "lowpass", "highpass", "bandpass"}));
    t.push_back(frequency("shaper frequency", 1.0f, 20.0f, 20000.0f));
    t.push_back(percent("shaper resonance", 0.0f));
    t.push_back(bipolar("shaper keytrack"));
    // Envelopes (59 … 72) and modulators (73 … 88).
    append(t, envelope("env.A"));
    append(t, envelope("env.B"));
    append(t, modulator("mod.A"));
    append(t, modulator("mod.B"));
    // Note logic (89 … 105).
    t.push_back(info("voice mode", ValueFormat::VoiceMode, 0.5f));
    t.push_back(integer("transpose", -24, 24, 0, "st"));
    t.push_back(cents("tune"));
    t.push_back(percent("volume", 0.8f));
    t.push_back(integer("bend range", 0, 24, 2, "st"));
    t.push_back(route("bender route", "pitch/filter"));
    t.push_back(bipolar("bender scale", 1.0f));
    t.push_back(bipolar("bender offset"));
    // Has to land on GlideLogicParameter, 97. It has three steps but no items, because their names
    // depend on the voice mode's current value.
    t.push_back(info("notelogic glide mode", ValueFormat::GlideLogic, 0.0f, 3));
    t.push_back(route("velocity route", "amp/filter"));
    t.push_back(bipolar("velocity scale", 0.75f));
    t.push_back(bipolar("velocity offset"));
    t.push_back(integer("unison voices", 1, 16, 1, "voice"));
    t.push_back(percent("unison detune", 0.2f));
    t.push_back(percent("unison rand", 0.0f));
    t.push_back(bipolar("unison distrib."));
    t.push_back(time("parameter filter", 0.2f, 500.0f));
    // Performance controls, not on the panel.
    t.push_back(percent("modwheel", 0.0f));
    t.push_back(percent("aftertouch", 0.0f));
    return t;
}

// A function-local static is built once, on the first call, and the references handed out stay
// valid until the program exits.
const std::vector<ParameterInfo>& table() {
    static const std::vector<ParameterInfo> infos = buildTable();
    return infos;
}

} // namespace

bool isParameterIndex(int index) {
    return index >= 0 && index < ParameterCount;
}

// Throws std::out_of_range for a bad index; a negative one turns into a huge std::size_t and fails
// the same check. Callers with an untested index ask isParameterIndex first.
const ParameterInfo& parameterInfo(int index) {
    return table().at(static_cast<std::size_t>(index));
}

// Snaps to the nearest position, with halves going up: with 5 steps, 0.6 × 4 = 2.4 gives 2 and
// 0.125 × 4 = 0.5 gives 1. Continuous parameters give 0.
int stepPosition(const ParameterInfo& info, float value) {
    if (info.steps < 2) {
        return 0;
    }
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * static_cast<float>(info.steps - 1)));
}

// The inverse of stepPosition for 0 … steps − 1. The position isn't clamped, so one outside that
// range gives a value outside 0 … 1.
float positionValue(const ParameterInfo& info, int position) {
    if (info.steps < 2) {
        return 0.0f;
    }
    return static_cast<float>(position) / static_cast<float>(info.steps - 1);
}
