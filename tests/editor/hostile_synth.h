// A synthesizer built the way an outside one is: a class of its own, not
// derived from the module's SynthPlugin, with the same table entries and the
// same member offsets, handed to the editor through a cast. Every answer it
// gives is as unfriendly as the interface allows: its parameter count is
// whatever the test sets (and may change under the editor's feet), every text
// fills the whole buffer without a terminator, values are NaN and the step
// bounds are the test's choice. It records each parameter index it is asked
// about, so a test can tell whether the editor stayed inside the count.
#pragma once

#include "editor/synth_plugin.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class HostileSynth {
  public:
    explicit HostileSynth(int parameters) : parameterCount(parameters) {}
    virtual ~HostileSynth() = default; // entries 0 and 1

#define HOSTILE_SLOT(n)                                                                                                \
    virtual void slot##n() { ++fillerCalls; }
#define HOSTILE_SLOTS_5(a, b, c, d, e) HOSTILE_SLOT(a) HOSTILE_SLOT(b) HOSTILE_SLOT(c) HOSTILE_SLOT(d) HOSTILE_SLOT(e)
#define HOSTILE_SLOTS_10(a) HOSTILE_SLOTS_5(a##0, a##1, a##2, a##3, a##4) HOSTILE_SLOTS_5(a##5, a##6, a##7, a##8, a##9)

    HOSTILE_SLOT(2)
    virtual float getParameterValue(int index) { // 3
        asked(index);
        return std::nanf("");
    }
    virtual void changeParameter(int index, float value) { // 4
        asked(index);
        changes.push_back({index, value});
    }
    HOSTILE_SLOTS_5(5, 6, 7, 8, 9)
    virtual int getProgramIndex() { return programIndex; }              // 10
    virtual void selectProgram(int program) { programIndex = program; } // 11
    HOSTILE_SLOT(12)
    virtual void readProgramName(char* text) { fill(text, SynthTextSize); } // 13
    HOSTILE_SLOT(14)
    virtual void readParameterDisplay(int index, char* text) { // 15
        asked(index);
        fill(text, SynthTextSize);
    }
    virtual void readParameterName(int index, char* text) { // 16
        asked(index);
        fill(text, SynthTextSize);
    }
    HOSTILE_SLOTS_5(17, 18, 19, 20, 21)
    HOSTILE_SLOTS_5(22, 23, 24, 25, 26)
    HOSTILE_SLOTS_5(27, 28, 29, 30, 31)
    HOSTILE_SLOTS_5(32, 33, 34, 35, 36)
    HOSTILE_SLOT(37)
    HOSTILE_SLOT(38)
    virtual void synthIdle() { ++idles; } // 39
    HOSTILE_SLOTS_10(4)
    HOSTILE_SLOTS_5(50, 51, 52, 53, 54)
    HOSTILE_SLOT(55)
    HOSTILE_SLOT(56)
    virtual bool readProgramNameAt(int, int, char* text) { // 57
        fill(text, SynthTextSize);
        return true;
    }
    HOSTILE_SLOT(58)
    HOSTILE_SLOT(59)
    HOSTILE_SLOTS_10(6)
    HOSTILE_SLOTS_10(7)
    HOSTILE_SLOTS_10(8)
    HOSTILE_SLOTS_10(9)
    HOSTILE_SLOT(100)
    HOSTILE_SLOT(101)
    HOSTILE_SLOT(102)
    virtual void notifyDisplayChanged() { ++displayNotices; } // 103
    HOSTILE_SLOTS_5(104, 105, 106, 107, 108)
    HOSTILE_SLOT(109)
    HOSTILE_SLOT(110)
    virtual void readInfoText(char* text) { fill(text, SynthTextSize); } // 111
    HOSTILE_SLOT(112)
    virtual int vendorCommand(int tag, int command, std::intptr_t value, float) { // 113
        if (tag != VendorTag) {
            return -1;
        }
        switch (command) {
        case CmdChoiceText: {
            auto* request = reinterpret_cast<ChoiceTextRequest*>(value);
            asked(request->parameter);
            fill(request->text, SynthTextSize);
            return 1;
        }
        case CmdOptionName:
            fill(reinterpret_cast<OptionNameRequest*>(value)->text, SynthTextSize);
            return 0;
        case CmdLoadWave:
            fill(reinterpret_cast<char*>(value), WaveNameSize);
            return 0;
        case CmdDefaultValue: {
            auto* request = reinterpret_cast<DefaultValueRequest*>(value);
            asked(request->parameter);
            *request->value = std::nanf("");
            return 0;
        }
        case CmdVoiceCount:
            return -7;
        default:
            return 0x7FFFFFFF;
        }
    }
    HOSTILE_SLOTS_5(114, 115, 116, 117, 118)
    virtual bool readParameterProperties(int index, ParameterProperties* out) { // 119
        asked(index);
        if (!answersProperties) {
            return false;
        }
        out->minimum = stepMinimum;
        out->maximum = stepMaximum;
        return true;
    }

#undef HOSTILE_SLOTS_10
#undef HOSTILE_SLOTS_5
#undef HOSTILE_SLOT

    // The record the editor reads and writes, at the offsets SynthPlugin has.
    alignas(8) void* editor = nullptr;
    std::uint8_t reservedA[56 - 8 - sizeof(void*)] = {};
    std::int32_t parameterCount;
    std::uint8_t reservedB[68 - 60] = {};
    std::int32_t flags = 0;

    // What the tests set and read back; after the record, so it moves nothing.
    bool answersProperties = true;
    std::int32_t stepMinimum = 0;
    std::int32_t stepMaximum = 0;
    int programIndex = 0;
    int idles = 0;
    int displayNotices = 0;
    int fillerCalls = 0;
    std::vector<int> askedIndexes;
    struct Change {
        int index;
        float value;
    };
    std::vector<Change> changes;

    SynthPlugin* asPlugin() { return reinterpret_cast<SynthPlugin*>(this); }

  private:
    void asked(int index) { askedIndexes.push_back(index); }
    // Every byte of the buffer, terminator included, becomes a letter.
    static void fill(char* text, int size) { std::memset(text, 'x', static_cast<std::size_t>(size)); }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(HostileSynth, editor) == offsetof(SynthPlugin, editor));
static_assert(offsetof(HostileSynth, parameterCount) == offsetof(SynthPlugin, parameterCount));
static_assert(offsetof(HostileSynth, flags) == offsetof(SynthPlugin, flags));
#pragma GCC diagnostic pop
