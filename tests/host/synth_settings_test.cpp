// The settings that let a test or a user reach results no file brings about:
// forced vendor command results and reported step counts.
#include "synth/command_names.h"
#include "synth/file_codes.h"
#include "synth/reference_synth.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

int run(ReferenceSynth& synth, int command, std::intptr_t value = 0) {
    return synth.vendorCommand(VendorTag, command, value, 0.0f);
}

// A line has to match in full, so the tests that use this also pin down the log's wording and
// number format.
bool logged(const ReferenceSynth& synth, const std::string& line) {
    const auto& lines = synth.callLog().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CommandNames, EveryNamedCommandReadsBackAsItsNumber) {
    // The range runs past the named commands at both ends. Numbers without a name give an empty
    // string and are skipped, so gaps in the numbering are allowed.
    for (int command = -1; command < 40; ++command) {
        const std::string_view name = vendorCommandName(command);
        if (name.empty()) {
            continue;
        }
        EXPECT_EQ(vendorCommandNumber(name), command) << name;
    }
    EXPECT_EQ(vendorCommandNumber("CmdLoadInstrument"), CmdLoadInstrument);
    EXPECT_EQ(vendorCommandNumber("CmdVoiceHighlight"), CmdVoiceHighlight);
    // Names are matched with their exact case, and a number written as text does not count as a
    // name.
    EXPECT_EQ(vendorCommandNumber("cmdloadinstrument"), std::nullopt);
    EXPECT_EQ(vendorCommandNumber("11"), std::nullopt);
    EXPECT_TRUE(vendorCommandName(4).empty());
}

TEST(CommandNames, ResultCodesReadAsPeopleWriteThem) {
    struct Case {
        const char* text;
        bool valid;
        int code;
    };
    // Accepted values run from -2147483648 to 4294967295, the signed and unsigned 32-bit ranges
    // together. Those above INT_MAX wrap, so 4294967295 and 0xffffffff both read as -1. One step
    // past either end is refused, as are spaces, a plus sign, a bare prefix and a sign behind the
    // prefix.
    for (const Case c : {Case{"0", true, 0},
                         Case{"16400", true, 0x4010},
                         Case{"0x4010", true, 0x4010},
                         Case{"0X40aF", true, 0x40af},
                         Case{"-1", true, -1},
                         Case{"0xffffffff", true, -1},
                         Case{"-0x10", true, -16},
                         Case{"-2147483648", true, INT_MIN},
                         Case{"4294967295", true, -1},
                         Case{"4294967296", false, 0},
                         Case{"0x100000000", false, 0},
                         Case{"-2147483649", false, 0},
                         Case{"", false, 0},
                         Case{"-", false, 0},
                         Case{"0x", false, 0},
                         Case{"--1", false, 0},
                         Case{"+5", false, 0},
                         Case{"1e3", false, 0},
                         Case{"0x-1", false, 0},
                         Case{" 1", false, 0},
                         Case{"12 ", false, 0}}) {
        // No case expects 12345, so a parser that reported success without storing its result
        // would be caught.
        int code = 12345;
        EXPECT_EQ(parseResultCode(c.text, code), c.valid) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(code, c.code) << c.text;
        }
    }
}

// A forced load does not touch the bank, however good the file, and a
// forced voice count is answered exactly, not kept to what the display shows.
TEST(ForcedResults, AnswerInsteadOfTheWorkUntilSwitchedOff) {
    TempFolder folder;
    folder.write("program.vornprog", "vorn program\nversion 1\nname From File\n");
    SynthSettings settings;
    settings.programFolder = folder.path;
    // Results forced through the settings hold from the first command on, before any call to
    // forceResult.
    settings.forcedResults = {{CmdLoadInstrument, 0x4010}, {CmdVoiceCount, 1000}};
    ReferenceSynth synth(settings);

    EXPECT_EQ(run(synth, CmdLoadInstrument), 0x4010);
    // The file is valid and would rename program 0, so the unchanged name shows that the load
    // itself was skipped.
    EXPECT_NE(synth.engine().programName(0), "From File");
    // The log writes a load result in hexadecimal and a voice count in decimal.
    EXPECT_TRUE(logged(synth, "vendorCommand(CmdLoadInstrument) -> 0x4010"));
    EXPECT_EQ(run(synth, CmdVoiceCount), 1000);
    EXPECT_TRUE(logged(synth, "vendorCommand(CmdVoiceCount) -> 1000"));

    // A second forced value replaces the first for that command alone; the voice count forced in
    // the settings stays at 1000, as checked below.
    synth.forceResult(CmdLoadInstrument, -1);
    EXPECT_TRUE(logged(synth, "host: forceResult(CmdLoadInstrument, 0xffffffff)"));
    EXPECT_EQ(run(synth, CmdLoadInstrument), -1);
    synth.forceResult(CmdVoiceHighlight, 1);
    EXPECT_EQ(run(synth, CmdVoiceHighlight), 1) << "no voice sounds, yet it highlights";
    EXPECT_EQ(run(synth, CmdVoiceCount), 1000);

    // Passing nullopt hands the command back to the real work. The same file now loads, which also
    // proves that it was good while the forced codes were being returned.
    synth.forceResult(CmdLoadInstrument, std::nullopt);
    EXPECT_TRUE(logged(synth, "host: forceResult(CmdLoadInstrument, off)"));
    EXPECT_EQ(run(synth, CmdLoadInstrument), FileOk);
    EXPECT_EQ(synth.engine().programName(0), "From File");
    synth.forceResult(CmdVoiceCount, std::nullopt);
    EXPECT_EQ(run(synth, CmdVoiceCount), 0);
}

// A forced wave load writes no name: the editor's buffer stays as it was.
TEST(ForcedResults, AForcedWaveLoadWritesNoName) {
    SynthSettings settings;
    settings.forcedResults = {{CmdLoadWave, 0}};
    ReferenceSynth synth(settings);
    char name[WaveNameSize] = "untouched";
    EXPECT_EQ(run(synth, CmdLoadWave, reinterpret_cast<std::intptr_t>(name)), 0);
    EXPECT_STREQ(name, "untouched");
}

TEST(ReportedSteps, OverrideOnlyWhatThePropertiesSay) {
    SynthSettings settings;
    // A reported count of 0 makes the properties call answer false, as it does for parameter 42,
    // which has no entry here. Any other count n comes back as a range with maximum - minimum = n.
    settings.reportedSteps = {{16, 0}, {41, 3}, {39, 16}, {1, 2}};
    ReferenceSynth synth(settings);
    struct Case {
        int index;
        bool answers;
        int steps;
    };
    for (const Case c :
         {Case{16, false, 0}, Case{41, true, 3}, Case{39, true, 16}, Case{1, true, 2}, Case{42, false, 0}}) {
        ParameterProperties properties = {};
        EXPECT_EQ(synth.readParameterProperties(c.index, &properties), c.answers) << c.index;
        if (c.answers) {
            EXPECT_EQ(properties.maximum - properties.minimum, c.steps) << c.index;
        }
    }
    // The parameter itself keeps its own positions.
    EXPECT_EQ(synth.engine().steps(16), parameterInfo(16).steps);
    // Parameter 41 has no steps of its own, although its properties just reported 3: the override
    // must not reach the engine.
    EXPECT_EQ(synth.engine().steps(41), 0);
}

} // namespace
