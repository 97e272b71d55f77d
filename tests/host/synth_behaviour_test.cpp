// What the reference synthesizer does beyond files and parameters: the
// bank's names, program selection and clearing, the options and the voices
// behind the editor's voice display.
#include "synth/reference_synth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Each TEST_F gets a new instance of this class, so every test starts from a synthesizer with
// default settings, and edits, options or held notes from one test cannot reach the next.
class Synth : public ::testing::Test {
  protected:
    int command(int command, std::intptr_t value = 0) { return synth.vendorCommand(VendorTag, command, value, 0); }
    void setOption(int option, bool enabled) {
        // The command receives the record's address as an integer. The record is a local, so that
        // address is good just for the length of the call.
        OptionStateRecord record{enabled ? 1 : 0, option};
        command(CmdSetOption, reinterpret_cast<std::intptr_t>(&record));
    }
    int voices() { return command(CmdVoiceCount); }
    int highlight() { return command(CmdVoiceHighlight); }

    ReferenceSynth synth{SynthSettings{}};
};

TEST_F(Synth, TheBankHas128DistinctNamesThatFitTheDisplay) {
    std::set<std::string> names;
    for (int p = 0; p < ProgramCount; ++p) {
        char name[SynthTextSize] = {};
        EXPECT_TRUE(synth.readProgramNameAt(0, p, name));
        EXPECT_GT(std::strlen(name), 0u);
        EXPECT_LE(std::strlen(name), ProgramNameLimit);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 128u);
    // The buffer starts with "x" so that the last check proves a refused index still writes: the
    // old text must give way to an empty string.
    char name[SynthTextSize] = "x";
    EXPECT_FALSE(synth.readProgramNameAt(0, 128, name));
    EXPECT_STREQ(name, "");
}

TEST_F(Synth, FactoryProgramsAreValidAndAllDifferent) {
    const Bank bank = factoryBank();
    for (int p = 0; p < ProgramCount; ++p) {
        for (const float value : bank[p].values) {
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
        }
        // Comparing with the earlier programs alone visits each pair once: 128 * 127 / 2 = 8128
        // comparisons.
        for (int q = 0; q < p; ++q) {
            EXPECT_NE(bank[p].values, bank[q].values) << p << " sounds like " << q;
        }
    }
}

TEST_F(Synth, EditsStayWithTheirProgram) {
    synth.selectProgram(3);
    synth.changeParameter(42, 0.9f);
    synth.selectProgram(4);
    EXPECT_NE(synth.getParameterValue(42), 0.9f);
    synth.selectProgram(3);
    EXPECT_FLOAT_EQ(synth.getParameterValue(42), 0.9f);
    // Both calls lie just outside 0 to 127 and must leave program 3 selected, not clamp to 0 or
    // 127.
    synth.selectProgram(-1);
    synth.selectProgram(128);
    EXPECT_EQ(synth.getProgramIndex(), 3);
}

TEST_F(Synth, ClearingAProgramMakesItInit) {
    synth.selectProgram(9);
    synth.changeParameter(0, 0.1f);
    // The command answers 1 for a program it cleared and 0 for an index past the bank.
    EXPECT_EQ(command(CmdClearProgram, 9), 1);
    EXPECT_EQ(command(CmdClearProgram, 128), 0);
    synth.selectProgram(9);
    EXPECT_EQ(synth.engine().programName(9), "Init");
    for (int i = 0; i < ParameterCount; ++i) {
        EXPECT_FLOAT_EQ(synth.getParameterValue(i), parameterInfo(i).defaultValue) << i;
    }
}

TEST_F(Synth, OptionsHaveNamesAndStates) {
    std::set<std::string> names;
    for (int option = 0; option < OptionCount; ++option) {
        char name[SynthTextSize] = {};
        OptionNameRequest request{name, option};
        command(CmdOptionName, reinterpret_cast<std::intptr_t>(&request));
        EXPECT_GT(std::strlen(name), 0u);
        names.insert(name);
    }
    // A set drops duplicates, so its size equals the option count just when no two names are the
    // same.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(OptionCount));
    EXPECT_EQ(command(CmdGetOption, OptionRemoveDcOffset), 1);
    EXPECT_EQ(command(CmdGetOption, OptionDrumMode), 0);
    // Each option is set to the opposite of its starting state, so a setter that did nothing, or
    // wrote to the wrong option, would show.
    setOption(OptionDrumMode, true);
    setOption(OptionRemoveDcOffset, false);
    EXPECT_EQ(command(CmdGetOption, OptionDrumMode), 1);
    EXPECT_EQ(command(CmdGetOption, OptionRemoveDcOffset), 0);
    EXPECT_EQ(command(CmdGetOption, 6), 0);
    EXPECT_EQ(command(CmdSetOption, 0), 0) << "a missing record is refused";
}

TEST_F(Synth, MidiMessagesObeyTheirOptions) {
    synth.noteOn(60);
    setOption(OptionRespectAllNotesOff, false);
    synth.midiAllNotesOff();
    EXPECT_EQ(voices(), 1);
    setOption(OptionRespectAllNotesOff, true);
    synth.midiAllNotesOff();
    EXPECT_EQ(voices(), 0);

    // No option was set for this before, so the first program change also shows that obeying them
    // is the default.
    synth.midiProgramChange(7);
    EXPECT_EQ(synth.getProgramIndex(), 7);
    setOption(OptionRespectProgramChange, false);
    synth.midiProgramChange(8);
    EXPECT_EQ(synth.getProgramIndex(), 7);
}

TEST_F(Synth, VoicesFollowNotesPolyphonyAndUnison) {
    synth.changeParameter(VoiceModeParameter, 0.1f); // poly, two notes
    synth.noteOn(60);
    EXPECT_EQ(voices(), 1);
    EXPECT_EQ(highlight(), 0);
    synth.noteOn(60); // struck again, still one note
    synth.noteOn(64);
    EXPECT_EQ(voices(), 2);
    EXPECT_EQ(highlight(), 1) << "every note slot is busy";
    synth.noteOn(67); // steals the oldest
    EXPECT_EQ(voices(), 2);
    synth.noteOff(60);
    EXPECT_EQ(voices(), 2) << "60 was stolen already";

    // Four unison voices per note.
    synth.changeParameter(UnisonVoicesParameter, 3.0f / 15.0f);
    // The two held notes count again at once, without being struck anew: 2 notes * 4 voices = 8.
    EXPECT_EQ(voices(), 8);
    synth.changeParameter(VoiceModeParameter, 0.0f); // mono keeps the newest note
    // Mono leaves note 67 with its four voices. Note 64 is dropped for good, so releasing 67 gives
    // 0 and does not bring it back.
    EXPECT_EQ(voices(), 4);
    synth.noteOff(67);
    EXPECT_EQ(voices(), 0);
    EXPECT_EQ(highlight(), 0);
}

TEST_F(Synth, InfoTextIsAlwaysWritten) {
    char text[SynthTextSize] = {};
    synth.readInfoText(text);
    EXPECT_GT(std::strlen(text), 0u);
}

} // namespace

namespace {

TEST_F(Synth, AFreeControllerLearnsTheParameterTouchedLast) {
    const float before = synth.getParameterValue(41);
    synth.midiControlChange(20, 127);
    EXPECT_EQ(synth.getParameterValue(41), before) << "nothing touched yet";

    synth.changeParameter(41, 0.5f); // the user moves the filter frequency
    synth.midiControlChange(20, 127);
    EXPECT_FLOAT_EQ(synth.getParameterValue(41), 1.0f);
    synth.midiControlChange(20, 0);
    EXPECT_FLOAT_EQ(synth.getParameterValue(41), 0.0f);

    // One touch teaches one controller; a taught one keeps its parameter.
    synth.midiControlChange(21, 127);
    // Controller 21 came after controller 20 had used up the touch, so it learns nothing. Touching
    // 42 opens learning again, but the next message is from the taught controller 20, which moves
    // 41 to 64 / 127 and leaves 42 at 0.5.
    synth.changeParameter(42, 0.5f);
    synth.midiControlChange(20, 64);
    EXPECT_FLOAT_EQ(synth.getParameterValue(41), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(synth.getParameterValue(42), 0.5f);
    // MIDI controllers end at 127, so 128 is the first number past them. Nothing is checked
    // afterwards: the call just has to return.
    synth.midiControlChange(128, 0);
}

} // namespace
