// The synthesizer object as the editor sees it. The synthesizer is compiled
// separately, so the positions of its virtual operations and of the three
// members the editor touches are fixed binary facts, not design choices.
#pragma once

#include <cstddef>
#include <cstdint>

// "vorn" in memory order, read as a little-endian 32-bit number.
constexpr int VendorTag = 0x6E726F76;

enum VendorCommand : int {
    CmdChoiceText = 3,
    CmdOptionName = 5,
    CmdVoiceCount = 6,
    CmdVoiceHighlight = 7,
    CmdGetOption = 9,
    CmdLoadInstrument = 11,
    CmdSaveInstrument = 12,
    CmdLoadBank = 13,
    CmdSaveBank = 14,
    CmdLoadWave = 15,
    CmdClearProgram = 16,
    CmdSetOption = 17,
    CmdDefaultValue = 20,
};

struct ChoiceTextRequest {
    char* text;
    int parameter;
    float* value;
};

struct OptionNameRequest {
    char* text;
    int option;
};

struct OptionStateRecord {
    int enabled;
    int option;
};

struct DefaultValueRequest {
    int parameter;
    float* value;
};

// Every text the synthesizer writes goes into a buffer of this size.
constexpr int SynthTextSize = 256;
// The buffer handed to CmdLoadWave for the wave's name.
constexpr int WaveNameSize = 255;

// The editor reserves this much for the synthesizer's properties record and
// reads only the two step bounds out of it.
struct ParameterProperties {
    std::uint8_t unread[80];
    std::int32_t minimum;
    std::int32_t maximum;
    std::uint8_t tail[72];
};
static_assert(sizeof(ParameterProperties) == 160);
static_assert(offsetof(ParameterProperties, minimum) == 80);
static_assert(offsetof(ParameterProperties, maximum) == 84);

constexpr std::int32_t HasEditor = 1;

// Operations the editor never calls still occupy their table entries; these
// fillers keep the ones it does call at their indexes.
#define VORN_SYNTH_SLOT(n)                                                                         \
    virtual void slot##n() {}

class SynthPlugin {
  public:
    virtual ~SynthPlugin() = default; // entries 0 and 1
    VORN_SYNTH_SLOT(2)
    virtual float getParameterValue(int index) = 0;           // 3
    virtual void changeParameter(int index, float value) = 0; // 4
    VORN_SYNTH_SLOT(5)
    VORN_SYNTH_SLOT(6)
    VORN_SYNTH_SLOT(7)
    VORN_SYNTH_SLOT(8)
    VORN_SYNTH_SLOT(9)
    virtual int getProgramIndex() = 0;           // 10
    virtual void selectProgram(int program) = 0; // 11
    VORN_SYNTH_SLOT(12)
    virtual void readProgramName(char* text) = 0; // 13
    VORN_SYNTH_SLOT(14)
    virtual void readParameterDisplay(int index, char* text) = 0; // 15
    virtual void readParameterName(int index, char* text) = 0;    // 16
    VORN_SYNTH_SLOT(17)
    VORN_SYNTH_SLOT(18)
    VORN_SYNTH_SLOT(19)
    VORN_SYNTH_SLOT(20)
    VORN_SYNTH_SLOT(21)
    VORN_SYNTH_SLOT(22)
    VORN_SYNTH_SLOT(23)
    VORN_SYNTH_SLOT(24)
    VORN_SYNTH_SLOT(25)
    VORN_SYNTH_SLOT(26)
    VORN_SYNTH_SLOT(27)
    VORN_SYNTH_SLOT(28)
    VORN_SYNTH_SLOT(29)
    VORN_SYNTH_SLOT(30)
    VORN_SYNTH_SLOT(31)
    VORN_SYNTH_SLOT(32)
    VORN_SYNTH_SLOT(33)
    VORN_SYNTH_SLOT(34)
    VORN_SYNTH_SLOT(35)
    VORN_SYNTH_SLOT(36)
    VORN_SYNTH_SLOT(37)
    VORN_SYNTH_SLOT(38)
    virtual void synthIdle() = 0; // 39
    VORN_SYNTH_SLOT(40)
    VORN_SYNTH_SLOT(41)
    VORN_SYNTH_SLOT(42)
    VORN_SYNTH_SLOT(43)
    VORN_SYNTH_SLOT(44)
    VORN_SYNTH_SLOT(45)
    VORN_SYNTH_SLOT(46)
    VORN_SYNTH_SLOT(47)
    VORN_SYNTH_SLOT(48)
    VORN_SYNTH_SLOT(49)
    VORN_SYNTH_SLOT(50)
    VORN_SYNTH_SLOT(51)
    VORN_SYNTH_SLOT(52)
    VORN_SYNTH_SLOT(53)
    VORN_SYNTH_SLOT(54)
    VORN_SYNTH_SLOT(55)
    VORN_SYNTH_SLOT(56)
    virtual bool readProgramNameAt(int category, int program, char* text) = 0; // 57
    VORN_SYNTH_SLOT(58)
    VORN_SYNTH_SLOT(59)
    VORN_SYNTH_SLOT(60)
    VORN_SYNTH_SLOT(61)
    VORN_SYNTH_SLOT(62)
    VORN_SYNTH_SLOT(63)
    VORN_SYNTH_SLOT(64)
    VORN_SYNTH_SLOT(65)
    VORN_SYNTH_SLOT(66)
    VORN_SYNTH_SLOT(67)
    VORN_SYNTH_SLOT(68)
    VORN_SYNTH_SLOT(69)
    VORN_SYNTH_SLOT(70)
    VORN_SYNTH_SLOT(71)
    VORN_SYNTH_SLOT(72)
    VORN_SYNTH_SLOT(73)
    VORN_SYNTH_SLOT(74)
    VORN_SYNTH_SLOT(75)
    VORN_SYNTH_SLOT(76)
    VORN_SYNTH_SLOT(77)
    VORN_SYNTH_SLOT(78)
    VORN_SYNTH_SLOT(79)
    VORN_SYNTH_SLOT(80)
    VORN_SYNTH_SLOT(81)
    VORN_SYNTH_SLOT(82)
    VORN_SYNTH_SLOT(83)
    VORN_SYNTH_SLOT(84)
    VORN_SYNTH_SLOT(85)
    VORN_SYNTH_SLOT(86)
    VORN_SYNTH_SLOT(87)
    VORN_SYNTH_SLOT(88)
    VORN_SYNTH_SLOT(89)
    VORN_SYNTH_SLOT(90)
    VORN_SYNTH_SLOT(91)
    VORN_SYNTH_SLOT(92)
    VORN_SYNTH_SLOT(93)
    VORN_SYNTH_SLOT(94)
    VORN_SYNTH_SLOT(95)
    VORN_SYNTH_SLOT(96)
    VORN_SYNTH_SLOT(97)
    VORN_SYNTH_SLOT(98)
    VORN_SYNTH_SLOT(99)
    VORN_SYNTH_SLOT(100)
    VORN_SYNTH_SLOT(101)
    VORN_SYNTH_SLOT(102)
    virtual void notifyDisplayChanged() = 0; // 103
    VORN_SYNTH_SLOT(104)
    VORN_SYNTH_SLOT(105)
    VORN_SYNTH_SLOT(106)
    VORN_SYNTH_SLOT(107)
    VORN_SYNTH_SLOT(108)
    VORN_SYNTH_SLOT(109)
    VORN_SYNTH_SLOT(110)
    virtual void readInfoText(char* text) = 0; // 111
    VORN_SYNTH_SLOT(112)
    virtual int vendorCommand(int tag, int command, std::intptr_t value, float opt) = 0; // 113
    VORN_SYNTH_SLOT(114)
    VORN_SYNTH_SLOT(115)
    VORN_SYNTH_SLOT(116)
    VORN_SYNTH_SLOT(117)
    VORN_SYNTH_SLOT(118)
    virtual bool readParameterProperties(int index, ParameterProperties* out) = 0; // 119

    // The pointer sits at byte 8 on both 32- and 64-bit builds.
    alignas(8) void* editor = nullptr;
    std::uint8_t reservedA[56 - 8 - sizeof(void*)] = {};
    std::int32_t parameterCount = 0;
    std::uint8_t reservedB[68 - 60] = {};
    std::int32_t flags = 0;
};

#undef VORN_SYNTH_SLOT

// A class with virtual operations is not standard layout, so offsetof warns;
// g++ and mingw-w64 g++ both lay it out predictably, which is what we check.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(SynthPlugin, editor) == 8);
static_assert(offsetof(SynthPlugin, parameterCount) == 56);
static_assert(offsetof(SynthPlugin, flags) == 68);
#pragma GCC diagnostic pop
