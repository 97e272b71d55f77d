// The factory bank: each family sets the parameters that give it its
// character, and the sixteen variations within a family shade brightness,
// movement and width, so that neighbouring programs differ audibly.
#include "synth/program.h"

#include <algorithm>
#include <string>

namespace {

// Positions in a program's values. Decay, sustain and release must directly follow each attack,
// since envelopes reaches them by adding 1 to 3.
enum Index {
    Amp = 0,
    GlideRate = 8,
    OctRange = 9,
    OscAWave = 16,
    OscAWidth = 17,
    OscBWave = 23,
    OscBCoarse = 27,
    OscBFine = 28,
    MixOscB = 35,
    MixNoise = 38,
    FilterMode = 39,
    Cutoff = 41,
    Resonance = 42,
    FilterEnvA = 47,
    FilterModA = 49,
    EnvAAttack = 59,
    EnvADecay = 60,
    EnvASustain = 61,
    EnvARelease = 62,
    EnvBAttack = 66,
    EnvBDecay = 67,
    EnvBSustain = 68,
    EnvBRelease = 69,
    ModASpeed = 73,
    VoiceMode = 89,
    UnisonVoices = 101,
    UnisonDetune = 102,
};

// The name becomes the second word of a program's name; shape runs on a freshly initialised
// program and sets only what differs.
struct Family {
    const char* name;
    void (*shape)(Program&);
};

// The clamp lets shade add its offsets without checking ranges; the index itself is not checked.
void set(Program& p, int index, float value) {
    p.values[static_cast<std::size_t>(index)] = std::clamp(value, 0.0f, 1.0f);
}

// Turns a position in a stepped parameter into its stored value, so the presets can speak in
// positions instead of fractions.
float item(int index, int position) {
    return positionValue(parameterInfo(index), position);
}

void envelopes(Program& p, float attack, float decay, float sustain, float release) {
    // Both envelopes get the same four values.
    for (const int base : {EnvAAttack, EnvBAttack}) {
        set(p, base, attack);
        set(p, base + 1, decay);
        set(p, base + 2, sustain);
        set(p, base + 3, release);
    }
}

void bass(Program& p) {
    set(p, OctRange, item(OctRange, 1));
    set(p, VoiceMode, 0.0f);
    set(p, OscBWave, item(OscBWave, 3));
    set(p, MixOscB, 0.6f);
    set(p, Cutoff, 0.45f);
    set(p, FilterEnvA, 0.75f);
    set(p, GlideRate, 0.2f);
    envelopes(p, 0.02f, 0.35f, 0.5f, 0.15f);
}

void lead(Program& p) {
    set(p, VoiceMode, 0.0f);
    set(p, OscAWave, item(OscAWave, 4));
    set(p, OscBCoarse, item(OscBCoarse, 24 + 7));
    set(p, MixOscB, 0.5f);
    set(p, Resonance, 0.35f);
    set(p, GlideRate, 0.35f);
    envelopes(p, 0.05f, 0.4f, 0.8f, 0.3f);
}

void pad(Program& p) {
    set(p, OscAWave, item(OscAWave, 5));
    set(p, UnisonVoices, item(UnisonVoices, 3));
    set(p, UnisonDetune, 0.35f);
    set(p, Cutoff, 0.6f);
    set(p, ModASpeed, 0.25f);
    set(p, FilterModA, 0.6f);
    envelopes(p, 0.55f, 0.6f, 0.85f, 0.6f);
}

void pluck(Program& p) {
    set(p, OscAWave, item(OscAWave, 1));
    set(p, Cutoff, 0.5f);
    set(p, FilterEnvA, 0.9f);
    // With a sustain of 0 the sound dies away after the decay even while the key is held.
    envelopes(p, 0.0f, 0.3f, 0.0f, 0.3f);
}

void keys(Program& p) {
    set(p, OscAWave, item(OscAWave, 0));
    set(p, OscBWave, item(OscBWave, 1));
    set(p, OscBCoarse, item(OscBCoarse, 24 + 12));
    set(p, MixOscB, 0.4f);
    envelopes(p, 0.01f, 0.5f, 0.3f, 0.35f);
}

void brass(Program& p) {
    set(p, OscBFine, 0.54f);
    set(p, MixOscB, 0.7f);
    set(p, Cutoff, 0.55f);
    set(p, FilterEnvA, 0.7f);
    envelopes(p, 0.25f, 0.4f, 0.75f, 0.3f);
}

void strings(Program& p) {
    set(p, OscAWave, item(OscAWave, 3));
    set(p, OscAWidth, 0.3f);
    set(p, UnisonVoices, item(UnisonVoices, 5));
    set(p, UnisonDetune, 0.25f);
    set(p, FilterMode, item(FilterMode, 0));
    envelopes(p, 0.45f, 0.5f, 0.9f, 0.5f);
}

// FilterModA starts at 0.9 here, so the largest nudge in shade, 0.1, takes it just to the upper
// limit.
void effect(Program& p) {
    set(p, OscAWave, item(OscAWave, 6));
    set(p, MixNoise, 0.5f);
    set(p, FilterMode, item(FilterMode, 4));
    set(p, Resonance, 0.7f);
    set(p, ModASpeed, 0.7f);
    set(p, FilterModA, 0.9f);
    envelopes(p, 0.6f, 0.7f, 0.6f, 0.75f);
}

// Eight families of sixteen shades cover programs 0 to 127; a larger ProgramCount would index past
// this table.
const Family families[] = {{"Bass", bass}, {"Lead", lead},   {"Pad", pad},         {"Pluck", pluck},
                           {"Keys", keys}, {"Brass", brass}, {"Strings", strings}, {"FX", effect}};

// Only the position in this list shapes the sound, not the word. The list must keep sixteen
// entries, because shade has 15 and 16 written into its arithmetic.
const char* const shades[] = {"Warm", "Bright", "Deep",   "Soft",   "Hard", "Wide",
                              "Dark", "Glass",  "Rubber", "Velvet", "Acid", "Hollow",
                              "Silk", "Grit",   "Air",    "Pulse"};

// Each shade nudges a few parameters by its position, so that the sixteen
// sounds of a family spread from dark and still to bright and moving.
void shade(Program& p, int s) {
    // Runs from 0 to 1 and moves the cutoff by -0.15 to +0.15, so a bass at 0.45 spreads from 0.30
    // to 0.60. The factors 7 and 5 share no divisor with 16, so each shade gets its own resonance
    // and modulation nudge, in a scattered order: shade 1 adds 7/15 of 0.2 to the resonance, shade
    // 2 adds 14/15. Amp steps between 0.6 and 0.55 in a cycle of four.
    const float amount = static_cast<float>(s) / 15.0f;
    set(p, Cutoff, p.values[Cutoff] - 0.15f + 0.3f * amount);
    set(p, Resonance, p.values[Resonance] + 0.2f * ((s * 7) % 16) / 15.0f);
    set(p, FilterModA, p.values[FilterModA] + 0.1f * ((s * 5) % 16) / 15.0f);
    set(p, Amp, 0.6f - 0.05f * ((s * 3) % 4) / 3.0f);
}

} // namespace

Bank factoryBank() {
    Bank bank;
    const int shadeCount = static_cast<int>(std::size(shades));
    for (int i = 0; i < ProgramCount; ++i) {
        // Program 17 is family 1 with shade 1, "Bright Lead".
        const Family& family = families[i / shadeCount];
        Program& program = bank[static_cast<std::size_t>(i)];
        // The order matters: initialising replaces the whole program, shape then sets the family's
        // values, and shade offsets what it finds there.
        program = initProgram(std::string(shades[i % shadeCount]) + " " + family.name);
        family.shape(program);
        shade(program, i % shadeCount);
    }
    return bank;
}
