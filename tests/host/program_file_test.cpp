// Saving and loading programs and banks through the synthesizer's file
// commands, in a program folder of the test's own.
#include "synth/file_codes.h"
#include "synth/program_file.h"
#include "synth/reference_synth.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Drives the synthesizer's save and load commands against real files and checks three things: the
// code each command returns, the names and values the engine then holds, and the files on disk.
// The fixture points the synthesizer at a temporary folder, and tests either let it write there or
// plant a file by hand before a load. Tests that read values after a load select the program again
// first. Tests that need other settings build their own folder and synthesizer, since settings are
// given at construction.
class ProgramFiles : public ::testing::Test {
  protected:
    ProgramFiles() : synth(settingsIn(folder)) {}

    // Static because it runs while the fixture is still being built, before `synth` exists. Only
    // the folder is set, so the file names are the defaults, which `writeProgram` and `writeBank`
    // have to match.
    static SynthSettings settingsIn(const TempFolder& folder) {
        SynthSettings settings;
        settings.programFolder = folder.path;
        return settings;
    }

    int run(int command) { return synth.vendorCommand(VendorTag, command, 0, 0.0f); }

    // Writes `text` as the program file (or bank file) the settings name.
    void writeProgram(const std::string& text) { folder.write("program.vornprog", text); }
    void writeBank(const std::string& text) { folder.write("bank.vornbank", text); }

    // Declared before `synth`, as members are built in this order and the synthesizer's settings
    // take the path of the finished folder. Destruction runs the other way, so the folder outlives
    // the synthesizer.
    TempFolder folder;
    ReferenceSynth synth;
};

TEST_F(ProgramFiles, ProgramRoundTripRestoresValuesAndName) {
    synth.selectProgram(5);
    synth.changeParameter(41, 0.125f);
    synth.changeParameter(16, 3.0f / 7.0f);
    const std::string name = synth.engine().programName(5);
    ASSERT_EQ(run(CmdSaveInstrument), FileOk);

    // Moves both parameters away from the saved values, so that the checks cannot pass on values
    // that were never reloaded.
    synth.changeParameter(41, 0.9f);
    synth.changeParameter(16, 0.0f);
    ASSERT_EQ(run(CmdLoadInstrument), FileOk);
    synth.selectProgram(5); // what the editor does after a load
    EXPECT_FLOAT_EQ(synth.engine().value(41), 0.125f);
    EXPECT_FLOAT_EQ(synth.engine().value(16), 3.0f / 7.0f);
    EXPECT_EQ(synth.engine().programName(5), name);
}

TEST_F(ProgramFiles, BankRoundTripRestoresEveryProgram) {
    // Program 127 is the last of the bank. With program 0 checked below as well, the round trip
    // covers both ends.
    synth.selectProgram(127);
    synth.changeParameter(0, 0.25f);
    ASSERT_EQ(run(CmdSaveBank), FileOk);
    const std::string firstName = synth.engine().programName(0);

    // The argument 0 is the program to clear, although 127 is the current one.
    synth.vendorCommand(VendorTag, CmdClearProgram, 0, 0.0f);
    EXPECT_EQ(synth.engine().programName(0), "Init");
    ASSERT_EQ(run(CmdLoadBank), FileOk);
    EXPECT_EQ(synth.engine().programName(0), firstName);
    synth.selectProgram(127);
    EXPECT_FLOAT_EQ(synth.engine().value(0), 0.25f);
}

TEST_F(ProgramFiles, SavedFileIsTheDocumentedText) {
    ASSERT_EQ(run(CmdSaveInstrument), FileOk);
    const std::string text = folder.read("program.vornprog");
    // `rfind` with position 0 can match only at the start, so a result of 0 means that the text
    // begins with these lines.
    EXPECT_EQ(text.rfind("vorn program\nversion 1\nname " + synth.engine().programName(0) + "\n", 0), 0u);
    // 107 is the highest index a file may hold, so the list of parameters is written to its end.
    EXPECT_NE(text.find("\nparameter 107 "), std::string::npos);
}

TEST_F(ProgramFiles, OmittedParametersTakeDefaultsAndCommentsAreSkipped) {
    // Covers what an editor on another system may leave behind: CRLF line ends, a blank line, and
    // spaces around the name, which are trimmed.
    writeProgram("vorn program\r\nversion 1\r\n# hand written\r\n\r\nname  Short \r\n"
                 "parameter 41 0.5\r\n");
    ASSERT_EQ(run(CmdLoadInstrument), FileOk);
    synth.selectProgram(0);
    EXPECT_EQ(synth.engine().programName(0), "Short");
    EXPECT_FLOAT_EQ(synth.engine().value(41), 0.5f);
    EXPECT_FLOAT_EQ(synth.engine().value(59), parameterInfo(59).defaultValue);
}

// `text` leaves out the header line, so that one case serves as a program file and as a bank file.
struct BadFile {
    const char* what;
    std::string text;
    int programCode; // as a program file ("vorn program" header)
    int bankCode;    // as a bank file ("vorn bank" header)
};

class BadFiles : public ProgramFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreRefusedWithTheirCodeAndChangeNothing) {
    const BadFile& bad = GetParam();
    const std::string before = synth.engine().programName(0);
    // Parameter 41 is the one the cases try to set, so a value applied before the fault was found
    // would show here.
    const float value = synth.engine().value(41);
    writeProgram("vorn program\n" + bad.text);
    writeBank("vorn bank\n" + bad.text);
    EXPECT_EQ(run(CmdLoadInstrument), bad.programCode) << bad.what;
    EXPECT_EQ(run(CmdLoadBank), bad.bankCode) << bad.what;
    synth.selectProgram(0);
    EXPECT_EQ(synth.engine().programName(0), before);
    EXPECT_FLOAT_EQ(synth.engine().value(41), value);
}

// A version other than 1 has its own code, while a missing version line counts as malformed. Index
// 108 is one past the last parameter, 107, and 1.5 lies outside the range 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadFiles,
    ::testing::Values(
        BadFile{"future version", "version 2\n", FileUnsupportedVersion, FileUnsupportedVersion},
        BadFile{"version zero", "version 0\nname x\n", FileUnsupportedVersion, FileUnsupportedVersion},
        BadFile{"no version", "name x\n", FileMalformed, FileMalformed},
        BadFile{"value above 1", "version 1\nprogram 0\nparameter 41 1.5\n", FileMalformed, FileMalformed},
        BadFile{"index past the parameters", "version 1\nprogram 0\nparameter 108 0.5\n", FileMalformed, FileMalformed},
        BadFile{"not a number", "version 1\nprogram 0\nparameter 41 loud\n", FileMalformed, FileMalformed},
        BadFile{"unknown line", "version 1\nprogram 0\ncolour red\n", FileMalformed, FileMalformed}));

// The editor reads every 0x40xx of a bank load as a version fault, so only
// the version may use that range.
TEST_F(ProgramFiles, OnlyTheVersionFaultOfABankIsIn0x40xx) {
    for (const int code : {FileNotFound, FileNotVorn, FileMalformed, FileWriteFailed, FileUnreadable}) {
        // The mask keeps the high byte: 0x4003 & 0xFF00 is 0x4000, which no code in this list may
        // give. The list is written by hand, so a new code is checked only once it is added.
        EXPECT_NE(code & 0xFF00, 0x4000) << std::hex << code;
    }
    EXPECT_EQ(FileUnsupportedVersion, 0x4003);
}

TEST_F(ProgramFiles, MissingAndForeignFiles) {
    EXPECT_EQ(run(CmdLoadInstrument), FileNotFound);
    EXPECT_EQ(run(CmdLoadBank), FileNotFound);
    // The header has to fit the command: a bank's header in the program file is refused just like
    // a file of another format.
    writeProgram("vorn bank\nversion 1\n");
    writeBank("RIFF....WAVE");
    EXPECT_EQ(run(CmdLoadInstrument), FileNotVorn);
    EXPECT_EQ(run(CmdLoadBank), FileNotVorn);
}

// A name that is there but is not a file is told apart from a missing one.
TEST_F(ProgramFiles, AFolderInPlaceOfTheFileIsUnreadable) {
    std::filesystem::create_directories(folder / "program.vornprog");
    std::filesystem::create_directories(folder / "bank.vornbank");
    EXPECT_EQ(run(CmdLoadInstrument), FileUnreadable);
    EXPECT_EQ(run(CmdLoadBank), FileUnreadable);
    // A save must fail here too, and with the write code, not the unreadable one that the load
    // gives.
    EXPECT_EQ(run(CmdSaveInstrument), FileWriteFailed);
    EXPECT_EQ(run(CmdSaveBank), FileWriteFailed);
}

TEST(ProgramFileSettings, AWriteProtectedFolderRefusesSavesAndStillLoads) {
    TempFolder folder;
    // The test writes this file itself, so there is a bank to load and to compare although the
    // synthesizer may not save.
    folder.write("bank.vornbank", "vorn bank\nversion 1\nprogram 2\nname Two\n");
    SynthSettings settings;
    settings.programFolder = folder.path;
    settings.writeProtected = true;
    ReferenceSynth synth(settings);
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdSaveInstrument, 0, 0), FileWriteProtected);
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdSaveBank, 0, 0), FileWriteProtected);
    EXPECT_FALSE(std::filesystem::exists(folder / "program.vornprog"));
    EXPECT_EQ(folder.read("bank.vornbank"), "vorn bank\nversion 1\nprogram 2\nname Two\n");
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdLoadBank, 0, 0), FileOk);
    EXPECT_EQ(synth.engine().programName(2), "Two");
}

TEST_F(ProgramFiles, BankProgramsMayNotRepeatOrLeaveTheBank) {
    // The three refused banks repeat a program, use 128 where 127 is the last, and give a name
    // before any program line has said whose it is.
    writeBank("vorn bank\nversion 1\nprogram 3\nprogram 3\n");
    EXPECT_EQ(run(CmdLoadBank), FileMalformed);
    writeBank("vorn bank\nversion 1\nprogram 128\n");
    EXPECT_EQ(run(CmdLoadBank), FileMalformed);
    writeBank("vorn bank\nversion 1\nname before any program\n");
    EXPECT_EQ(run(CmdLoadBank), FileMalformed);
    writeBank("vorn bank\nversion 1\nprogram 7\nname Seven\n");
    ASSERT_EQ(run(CmdLoadBank), FileOk);
    EXPECT_EQ(synth.engine().programName(7), "Seven");
    // A program that the bank file leaves out becomes "Init" and does not keep what was loaded
    // before.
    EXPECT_EQ(synth.engine().programName(6), "Init");
}

TEST(ProgramFileNames, OutsideTheFolderAreRefused) {
    TempFolder folder;
    TempFolder elsewhere;
    // A valid program, so a load that followed the absolute path would succeed and be noticed. The
    // final check shows that no save overwrote it.
    elsewhere.write("program.vornprog", "vorn program\nversion 1\nname Stolen\n");
    // The names step out directly, step out after entering a subfolder (`sub/../../x` comes down
    // to `../x`), give an absolute path, name the folder itself, or are empty.
    for (const std::filesystem::path& name :
         {std::filesystem::path("../x.vornprog"), std::filesystem::path("sub/../../x"), elsewhere / "program.vornprog",
          std::filesystem::path("."), std::filesystem::path()}) {
        SynthSettings settings;
        settings.programFolder = folder.path;
        settings.programFile = name;
        settings.bankFile = name;
        ReferenceSynth synth(settings);
        EXPECT_EQ(synth.vendorCommand(VendorTag, CmdLoadInstrument, 0, 0), FileBadName) << name;
        EXPECT_EQ(synth.vendorCommand(VendorTag, CmdSaveInstrument, 0, 0), FileBadName) << name;
        EXPECT_EQ(synth.vendorCommand(VendorTag, CmdLoadBank, 0, 0), FileBadName) << name;
        EXPECT_EQ(synth.vendorCommand(VendorTag, CmdSaveBank, 0, 0), FileBadName) << name;
    }
    EXPECT_EQ(elsewhere.read("program.vornprog"), "vorn program\nversion 1\nname Stolen\n");
}

TEST(ProgramFileNames, ALinkOutOfTheFolderIsNotFollowed) {
    TempFolder folder;
    TempFolder elsewhere;
    std::error_code error;
    // The error code overload reports failure without throwing, so a system that refuses symbolic
    // links skips the test.
    std::filesystem::create_directory_symlink(elsewhere.path, folder / "link", error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    elsewhere.write("program.vornprog", "vorn program\nversion 1\nname Stolen\n");
    SynthSettings settings;
    settings.programFolder = folder.path;
    // By its text this name stays inside the folder. Only resolving the link shows that it leads
    // out, so comparing path text is not enough.
    settings.programFile = "link/program.vornprog";
    ReferenceSynth synth(settings);
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdLoadInstrument, 0, 0), FileBadName);
}

TEST(ProgramFileNames, SubfoldersInsideAreFineAndMadeOnSave) {
    TempFolder folder;
    SynthSettings settings;
    settings.programFolder = folder / "new";
    // Taken relative to the program folder, so the bank goes to `new/banks/mine.vornbank`, and the
    // load reads it from there.
    settings.bankFile = "banks/mine.vornbank";
    ReferenceSynth synth(settings);
    std::filesystem::create_directories(folder / "new" / "banks");
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdSaveBank, 0, 0), FileOk);
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdLoadBank, 0, 0), FileOk);
    // The program folder itself is made when it is missing.
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdSaveInstrument, 0, 0), FileOk);
    EXPECT_TRUE(std::filesystem::exists(folder / "new" / "program.vornprog"));
}

class ProgramWaves : public ProgramFiles {
  protected:
    static std::string tinyWave() {
        // The length is passed because the data contains zero bytes, where a string built from the
        // pointer alone would end. It has to be kept in step with any change to the bytes.
        return std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0"
                           "\x02\0\x10\0data\x08\0\0\0\0\0\xff\x7f\0\x80\0\x40",
                           52);
    }
};

TEST_F(ProgramWaves, AProgramBringsItsWaveFromTheFolder) {
    folder.write("waves/kick.wav", tinyWave());
    writeProgram("vorn program\nversion 1\nname Drum\nwave waves/kick.wav\n");
    ASSERT_EQ(run(CmdLoadInstrument), FileOk);
    // The wave is named after its file, without folder and extension.
    EXPECT_EQ(synth.engine().wave().name, "kick");

    // Saving names the wave again, relative to the folder.
    ASSERT_EQ(run(CmdSaveInstrument), FileOk);
    EXPECT_NE(folder.read("program.vornprog").find("\nwave waves/kick.wav\n"), std::string::npos);
}

TEST_F(ProgramWaves, AWaveOutsideTheFolderIsNotFollowed) {
    TempFolder elsewhere;
    elsewhere.write("kick.wav", tinyWave());
    // Leads to the other folder by stepping up one level; the second case names the same file by
    // its absolute path. The file is a valid wave, so the refusal is due to where it lies and not
    // to what it holds.
    const std::string outside = "../" + elsewhere.path.filename().string() + "/kick.wav";
    for (const std::string& wave : {outside, elsewhere.path.generic_string() + "/kick.wav"}) {
        writeProgram("vorn program\nversion 1\nname Drum\nwave " + wave + "\n");
        EXPECT_EQ(run(CmdLoadInstrument), FileBadName) << wave;
        EXPECT_TRUE(synth.engine().wave().name.empty());
    }
}

TEST_F(ProgramWaves, AProgramWithABrokenWaveIsNotLoaded) {
    folder.write("kick.wav", "RIFF");
    writeProgram("vorn program\nversion 1\nname Drum\nwave kick.wav\n");
    // The load passes on the wave reader's own code, so callers have to expect wave codes as well
    // as file codes. The program is refused as a whole, which the unchanged name shows.
    EXPECT_EQ(run(CmdLoadInstrument), WaveBadRiffHeader);
    EXPECT_NE(synth.engine().programName(0), "Drum");
}

TEST(ProgramFileText, WriteThenParseKeepsEveryValueExactly) {
    Bank bank = factoryBank();
    // Neither 0.1 nor 1/3 is exact in binary. The values are compared below without tolerance, so
    // the text needs enough digits to give back the same float; nine significant digits are enough
    // for any.
    bank[9].values[3] = 0.1f;
    bank[9].values[4] = 1.0f / 3.0f;
    Bank read;
    ASSERT_EQ(parseBankFile(writeBankFile(bank), read), FileOk);
    for (int p = 0; p < ProgramCount; ++p) {
        EXPECT_EQ(read[p].name, bank[p].name);
        EXPECT_EQ(read[p].values, bank[p].values) << "program " << p;
    }
}

} // namespace
