// The one way from the editor into the synthesizer. The synthesizer is built
// apart from the module and its class is its own, so every call through its
// table and every touch of its record happens here, where the sanitizer's
// dynamic-type check is left out; the rest of the module keeps it.
//
// What the synthesizer answers is not trusted further than the interface
// promises: the parameter count is read once, indexes at or past it are never
// asked about, every text comes back terminated within its buffer and step
// counts are never negative.
#pragma once

#include <cstdint>

#include "editor/synth_plugin.h"

// A text the synthesizer wrote, cut to at most SynthTextSize - 1 characters.
struct SynthText {
    char chars[SynthTextSize] = {};
};

class SynthCalls {
  public:
    // Registers editor with synth (editor pointer and HasEditor flag) and
    // reads the parameter count, a negative one as 0. A null synth makes every
    // call do nothing.
    SynthCalls(SynthPlugin* synth, void* editor);

    // The count the synthesizer reported when the editor was made.
    int parameterCount() const { return reportedCount; }
    bool isKnownParameter(int index) const { return index >= 0 && index < reportedCount; }

    // Unknown parameters read as 0, empty texts and no steps; changes to them
    // are dropped.
    float getParameterValue(int index) const;
    // Sends value clamped to 0..1, a NaN as 0.
    void changeParameter(int index, float value) const;
    SynthText readParameterName(int index) const;
    SynthText readParameterDisplay(int index) const;
    // maximum - minimum of the parameter's properties, 0 when it has none or
    // the bounds are reversed.
    int stepCount(int index) const;

    int getProgramIndex() const;
    void selectProgram(int program) const;
    SynthText readProgramName() const;
    SynthText readProgramNameAt(int category, int program) const;
    SynthText readInfoText() const;
    void synthIdle() const;
    void notifyDisplayChanged() const;

    // The vendor channel, tagged VendorTag.
    int vendorCommand(int command, std::intptr_t value) const;
    SynthText choiceText(int parameter, float value) const;
    SynthText optionName(int option) const;
    // The synthesizer's default for the parameter, 0 if it leaves it alone.
    float defaultValue(int parameter) const;
    // The load-wave command: its result, and in name at most 255 characters
    // of the name it wrote, however long that was.
    int loadWave(SynthText& name) const;

  private:
    SynthPlugin* synth;
    int reportedCount = 0;
};
