// Every header command, clicked as a user would, against the reference
// synthesizer and real files in its program folder: the two info lines it
// leaves and the calls it makes into the synthesizer, in order.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "editor/command_listener.h"
#include "header_fixture.h"
#include "host/wave_maker.h"
#include "synth/call_log.h"
#include "synth/file_codes.h"

namespace {

using Prepare = void (*)(TempFolder&, SynthSettings&);

// One row per click: prepare sets up the folder and settings, program is selected, the control for
// command is clicked, and the remaining fields say what must be seen afterwards. The rows are
// filled in by position, so a new field has to be added to each of them.
struct CommandCase {
    const char* what;
    Prepare prepare;
    int program; // selected by the host before the click
    int command;
    // Null: the info lines stay as they were.
    const char* line1;
    // Compared separately from line1. As there, null means unchanged, which differs from a row
    // that gives a text.
    const char* line2;
    // "%name%" stands for the current program's name as the log quotes it.
    Lines calls;
    // Checked as lastProgram being -1 straight after the click, before another idle can run.
    bool refreshes; // the next idle reads the program displays again
};

// With no files written, this also serves the rows for a missing program, bank or wave.
void nothing(TempFolder&, SynthSettings&) {}

void goodProgram(TempFolder& folder, SynthSettings&) {
    folder.write("program.vornprog", "vorn program\nversion 1\nname Warm Bass\nparameter 0 0.5\n");
}
// Differs from the good program in its version, 2 instead of 1, and has no parameter line. The
// load is expected to give 0x4003.
void futureProgram(TempFolder& folder, SynthSettings&) {
    folder.write("program.vornprog", "vorn program\nversion 2\nname Warm Bass\n");
}
// A directory takes the place of the program file, so the path exists but cannot be read as a
// file. That gives 0x5005, where a path that does not exist gives 0x5001.
void folderAsProgram(TempFolder& folder, SynthSettings&) {
    std::filesystem::create_directories(folder / "program.vornprog");
}
void goodBank(TempFolder& folder, SynthSettings&) {
    folder.write("bank.vornbank", "vorn bank\nversion 1\nprogram 0\nname Bank Zero\n");
}
void futureBank(TempFolder& folder, SynthSettings&) {
    folder.write("bank.vornbank", "vorn bank\nversion 9\nprogram 0\nname Bank Zero\n");
}
void writeProtected(TempFolder&, SynthSettings& settings) {
    settings.writeProtected = true;
}
// Makes the given command return a chosen result, for codes that no prepared file here produces.
// The numbers are template parameters because Prepare is a plain function pointer, which a
// capturing lambda could not become.
template <int command, int result> void forced(TempFolder&, SynthSettings& settings) {
    settings.forcedResults[command] = result;
}
// The synthesizer learns of a wave through settings.waveFile, so writing the file is not enough.
// Programs and banks need no such setting, as they are found under their fixed names.
void wave(TempFolder& folder, const char* name, const WaveShape& shape, SynthSettings& settings) {
    folder.write(name, makeWave(shape));
    settings.waveFile = folder / name;
}
void kickWave(TempFolder& folder, SynthSettings& settings) {
    wave(folder, "kick.wav", WaveShape{}, settings);
}
// Starts from the default shape, the one the successful kick row uses, and lets spoil change one
// property, so a failure can be traced to that property alone. Taking spoil as a template argument
// keeps each instance usable as a Prepare.
template <void (*spoil)(WaveShape&)> void spoiltWave(TempFolder& folder, SynthSettings& settings) {
    WaveShape shape;
    spoil(shape);
    wave(folder, "sample.wav", shape, settings);
}
void noFormat(WaveShape& s) {
    s.format = false;
}
// Format tag 3 is IEEE float in the WAVE format; PCM is tag 1.
void floatFormat(WaveShape& s) {
    s.tag = 3;
}
// RIFX is the big-endian variant of RIFF.
void rifx(WaveShape& s) {
    s.riff = "RIFX";
}
void avi(WaveShape& s) {
    s.form = "AVI ";
}
void noChannels(WaveShape& s) {
    s.channels = 0;
}
void bits24(WaveShape& s) {
    s.bits = 24;
}
void stereo(WaveShape& s) {
    s.channels = 2;
}
// Tied to the constant, so the case stays just past the limit if the limit changes.
void tooLarge(WaveShape& s) {
    s.declaredData = WaveDataLimit + 2;
}
void noData(WaveShape& s) {
    s.data = false;
}

const char* const loadFailed = "Load Failed!";
const char* const bankFailed = "Load Bank Failed!";
const char* const waveFailed = "Load Wave Failed!";

// The full log of a failed program load: the display is still notified, but the current program is
// neither asked for nor selected again. The result is given as the log writes it, "0x4003" for
// instance.
Lines justLoad(const char* result) {
    return {std::string("vendorCommand(CmdLoadInstrument) -> ") + result, "notifyDisplayChanged()"};
}
Lines justBank(const char* result) {
    return {std::string("vendorCommand(CmdLoadBank) -> ") + result, "notifyDisplayChanged()"};
}
// Unlike the other two loads, a wave load does not notify the display, whether it fails or
// succeeds.
Lines justWave(const char* result) {
    return {std::string("vendorCommand(CmdLoadWave) -> ") + result};
}

// Successful loads and clears select the current program again; a clear asks for its index twice,
// first for the command and then for that selection. Failed program and bank loads still refresh
// the displays, while saves and wave loads do not. Unknown codes are shown in hexadecimal, so -1
// reads ffffffff, and only the program load puts a dash between code and text.
const CommandCase cases[] = {
    {"next wraps 127 to 0",
     nothing,
     127,
     HcNextProgram,
     nullptr,
     nullptr,
     {"getProgramIndex() -> 127", "selectProgram(0)", "notifyDisplayChanged()"},
     true},
    {"previous wraps 0 to 127",
     nothing,
     0,
     HcPreviousProgram,
     nullptr,
     nullptr,
     {"getProgramIndex() -> 0", "selectProgram(127)", "notifyDisplayChanged()"},
     true},
    {"previous from 5",
     nothing,
     5,
     HcPreviousProgram,
     nullptr,
     nullptr,
     {"getProgramIndex() -> 5", "selectProgram(4)", "notifyDisplayChanged()"},
     true},

    {"load program",
     goodProgram,
     3,
     HcLoadInstrument,
     "Loaded Instrument",
     "Warm Bass",
     {"vendorCommand(CmdLoadInstrument) -> 0", "getProgramIndex() -> 3", "selectProgram(3)",
      "readProgramName() -> \"Warm Bass\"", "notifyDisplayChanged()"},
     true},
    {"load program of a later version", futureProgram, 0, HcLoadInstrument, loadFailed,
     "#4003 - Unsupported KTXI version.", justLoad("0x4003"), true},
    {"load program 0x4010", forced<CmdLoadInstrument, 0x4010>, 0, HcLoadInstrument, loadFailed,
     "#4010 - Error unknown.", justLoad("0x4010"), true},
    {"load a missing program", nothing, 0, HcLoadInstrument, loadFailed, "#5001 - Error unknown.", justLoad("0x5001"),
     true},
    {"load an unreadable program", folderAsProgram, 0, HcLoadInstrument, loadFailed, "#5005 - Error unknown.",
     justLoad("0x5005"), true},
    {"load program -1", forced<CmdLoadInstrument, -1>, 0, HcLoadInstrument, loadFailed, "#ffffffff - Error unknown.",
     justLoad("0xffffffff"), true},

    {"save program",
     nothing,
     7,
     HcSaveInstrument,
     "Saved Instrument",
     "%name%",
     {"vendorCommand(CmdSaveInstrument) -> 0", "readProgramName() -> %name%", "notifyDisplayChanged()"},
     false},
    {"save program write-protected",
     writeProtected,
     0,
     HcSaveInstrument,
     "Save Failed!",
     "#4002",
     {"vendorCommand(CmdSaveInstrument) -> 0x4002", "notifyDisplayChanged()"},
     false},

    {"load bank",
     goodBank,
     0,
     HcLoadBank,
     "Loaded Bank",
     "",
     {"vendorCommand(CmdLoadBank) -> 0", "getProgramIndex() -> 0", "selectProgram(0)", "notifyDisplayChanged()"},
     true},
    {"load bank of a later version", futureBank, 0, HcLoadBank, bankFailed, "Invalid instrument version.",
     justBank("0x4003"), true},
    {"load bank 0x4007", forced<CmdLoadBank, 0x4007>, 0, HcLoadBank, bankFailed, "Invalid instrument version.",
     justBank("0x4007"), true},
    {"load a missing bank", nothing, 0, HcLoadBank, bankFailed, "#5001 Error unknown.", justBank("0x5001"), true},

    {"save bank",
     nothing,
     0,
     HcSaveBank,
     "Saved Bank",
     "",
     {"vendorCommand(CmdSaveBank) -> 0", "notifyDisplayChanged()"},
     false},
    {"save bank write-protected",
     writeProtected,
     0,
     HcSaveBank,
     "Save Failed!",
     "#4002",
     {"vendorCommand(CmdSaveBank) -> 0x4002", "notifyDisplayChanged()"},
     false},

    {"load wave kick",
     kickWave,
     2,
     HcLoadWave,
     "Loaded Wave",
     "'kick'",
     {"vendorCommand(CmdLoadWave) -> 0 \"kick\"", "getProgramIndex() -> 2", "selectProgram(2)"},
     false},
    {"wave without fmt", spoiltWave<noFormat>, 0, HcLoadWave, waveFailed, "Can not find \"fmt \".", justWave("0x4001"),
     false},
    {"wave not PCM", spoiltWave<floatFormat>, 0, HcLoadWave, waveFailed, "Format is not PCM.", justWave("0x4002"),
     false},
    {"wave RIFX", spoiltWave<rifx>, 0, HcLoadWave, waveFailed, "Bad RIFF header.", justWave("0x4003"), false},
    {"wave AVI", spoiltWave<avi>, 0, HcLoadWave, waveFailed, "Not a RIFF WAVE.", justWave("0x4004"), false},
    {"wave without channels", spoiltWave<noChannels>, 0, HcLoadWave, waveFailed, "Bad samples/channels/bits.",
     justWave("0x4005"), false},
    {"wave 24 bit", spoiltWave<bits24>, 0, HcLoadWave, waveFailed, "Is not 16 or 8 bit.", justWave("0x4011"), false},
    {"wave stereo", spoiltWave<stereo>, 0, HcLoadWave, waveFailed, "Is not mono.", justWave("0x4012"), false},
    {"wave too large", spoiltWave<tooLarge>, 0, HcLoadWave, waveFailed, "File too large. (warning at 1mb)",
     justWave("0x4013"), false},
    {"wave without data", spoiltWave<noData>, 0, HcLoadWave, waveFailed, "Data error in vorn::Loadwave()",
     justWave("0x4021"), false},
    {"wave missing", nothing, 0, HcLoadWave, waveFailed, "Bad filename.", justWave("0x4100"), false},
    {"wave 0x4006", forced<CmdLoadWave, 0x4006>, 0, HcLoadWave, waveFailed, "#4006 Error unknown.", justWave("0x4006"),
     false},
    {"wave -1", forced<CmdLoadWave, -1>, 0, HcLoadWave, waveFailed, "#ffffffff Error unknown.", justWave("0xffffffff"),
     false},

    {"clear program 0",
     nothing,
     0,
     HcClearProgram,
     "Cleared Program!",
     "#0",
     {"getProgramIndex() -> 0", "vendorCommand(CmdClearProgram, program 0) -> 1", "getProgramIndex() -> 0",
      "selectProgram(0)", "notifyDisplayChanged()"},
     true},
    {"clear program 9",
     nothing,
     9,
     HcClearProgram,
     "Cleared Program!",
     "#9",
     {"getProgramIndex() -> 9", "vendorCommand(CmdClearProgram, program 9) -> 1", "getProgramIndex() -> 9",
      "selectProgram(9)", "notifyDisplayChanged()"},
     true},

    {"map cc",
     nothing,
     0,
     HcMapController,
     "Move a GUI control to select that control for mapping,",
     "then adjust CC to map CC to control. (synth parameters only!)",
     {},
     false},
};

// Replaces every mark. Each search starts again from the beginning of the text, so the name must
// not contain the mark itself. With the name Bass, "Saved %name%" becomes "Saved Bass".
std::string withName(std::string text, const std::string& name) {
    const std::string mark = "%name%";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
        text.replace(at, mark.size(), name);
    }
    return text;
}

// Holds no state of its own; each test builds its HeaderFixture from its row.
class HeaderCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(HeaderCommands, ShowTheirLinesAndMakeTheirCalls) {
    const CommandCase& c = GetParam();
    HeaderFixture header(c.prepare);
    header.synth->hostSelectProgram(c.program);
    // Lets the editor take in the host's selection before the click. Rows that expect no refresh
    // rely on lastProgram not being -1 by then.
    header.synth->idleEditor();
    // Copies taken before the click, for the rows whose null lines mean unchanged.
    const std::string before1 = header.line1();
    const std::string before2 = header.line2();

    Control* button = header.commandControl(c.command);
    ASSERT_NE(button, nullptr);
    // The spy has to be given the button's own listener before it takes that listener's place; in
    // the other order it would be handed itself.
    ListenerSpy spy(button->listener, *header.synth);
    button->listener = &spy;
    header.clickCentre(button);
    // A click must reach the listener once, or the call log below would not describe a single
    // command.
    ASSERT_EQ(spy.calls, 1);

    // Read after the click, because a load or a clear can change the name.
    const std::string name = header.synth->engine().programName(c.program);
    EXPECT_EQ(header.line1(), c.line1 ? withName(c.line1, name) : before1);
    EXPECT_EQ(header.line2(), c.line2 ? withName(c.line2, name) : before2);
    Lines expected;
    for (const std::string& line : c.calls) {
        // The info lines show the bare name but the log quotes it, hence logText() here and not
        // above.
        expected.push_back(withName(line, logText(name.c_str())));
    }
    // Compares the whole sequence, so an extra, missing or reordered call fails the row.
    EXPECT_EQ(spy.synthCalls(), expected);
    EXPECT_EQ(header.editor->lastProgram == -1, c.refreshes);
    EXPECT_EQ(header.editor->ccMapMode, c.command == HcMapController);
}

INSTANTIATE_TEST_SUITE_P(EveryMessage, HeaderCommands, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names. "load program -1" becomes "load_program__1", so
                             // two rows must not differ in punctuation alone.
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // char values other than EOF.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// After a load the header shows what the synthesizer now holds.
TEST(HeaderCommand, ALoadedBankReachesTheProgramDisplaysAtTheNextIdle) {
    HeaderFixture header(goodBank);
    header.clickCentre(header.commandControl(HcLoadBank));
    // The click only marks the displays as out of date; this idle reads them again.
    header.synth->idleEditor();
    EXPECT_EQ(HeaderFixture::text(header.editor->programNameLabel), "Bank Zero");
    // The display counts from one, so program 0 shows as 1.
    EXPECT_EQ(HeaderFixture::text(header.editor->programNumberLabel), "1");
}

// A synthesizer that writes a longer wave name than it was promised room
// for: the editor's own line is never overrun, and the name is cut to fit it.
TEST(HeaderCommand, AnOverlongWaveNameIsCutToFitTheLine) {
    // Replaces the answer to CmdLoadWave alone and passes other commands on, so the rest of the
    // editor works as usual.
    struct LongNames : ReferenceSynth {
        using ReferenceSynth::ReferenceSynth;
        int vendorCommand(int tag, int command, std::intptr_t value, float opt) override {
            if (command != CmdLoadWave) {
                return ReferenceSynth::vendorCommand(tag, command, value, opt);
            }
            // The value argument carries the address of the caller's buffer. With the terminator
            // 1001 characters are written, so that buffer must hold at least as many.
            std::memset(reinterpret_cast<char*>(value), 'n', 1000);
            reinterpret_cast<char*>(value)[1000] = '\0';
            return 0;
        }
    };
    // The return type is spelled out because make_unique yields a pointer to LongNames, while the
    // fixture is given one to the base class.
    HeaderFixture header({}, [](SynthSettings settings) -> std::unique_ptr<ReferenceSynth> {
        return std::make_unique<LongNames>(settings);
    });
    header.clickCentre(header.commandControl(HcLoadWave));
    EXPECT_EQ(header.line1(), "Loaded Wave");
    // 253 letters and two quotes make 255 characters, or 256 with a terminator. The cut falls on
    // the name, so the closing quote is kept.
    EXPECT_EQ(header.line2(), "'" + std::string(253, 'n') + "'");
}

} // namespace
