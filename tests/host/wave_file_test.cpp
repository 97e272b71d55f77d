// Loading a wave through the synthesizer's load-wave command, against files
// written by the tests: one good file of each kind and one for every fault
// the reader can tell apart.
#include "synth/file_codes.h"
#include "synth/reference_synth.h"
#include "synth/wave_file.h"
#include "temp_folder.h"
#include "wave_maker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Asks a synthesizer to load `file`, returning the command's result and
// leaving what it wrote into the editor's name buffer in `name`.
int loadWave(const std::filesystem::path& file, std::string& name) {
    // Every call builds its own synthesizer, so a wave loaded for one case cannot hide a failure
    // in the next.
    SynthSettings settings;
    settings.waveFile = file;
    ReferenceSynth synth(settings);
    char buffer[WaveNameSize];
    // The filler shows whether the load wrote a name. The terminator in the last byte keeps the
    // buffer a valid string even when nothing was written, and a failed load then reads back as a
    // row of '#'.
    std::memset(buffer, '#', sizeof buffer);
    buffer[WaveNameSize - 1] = '\0';
    const int result = synth.vendorCommand(VendorTag, CmdLoadWave, reinterpret_cast<std::intptr_t>(buffer), 0);
    name = buffer;
    return result;
}

struct WaveCase {
    const char* what;
    WaveShape shape;
    int code;
};

// Starts from a good file and lets the caller spoil it. Lambdas without captures convert to the
// plain function pointer, so each row of the table below stays a single expression.
WaveShape with(void (*change)(WaveShape&)) {
    WaveShape shape;
    change(shape);
    return shape;
}

class WaveFileCases : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveFileCases, GiveTheirCode) {
    TempFolder folder;
    folder.write("sample.wav", makeWave(GetParam().shape));
    std::string name;
    const int code = loadWave(folder / "sample.wav", name);
    EXPECT_EQ(code, GetParam().code) << GetParam().what;
    if (code == FileOk) {
        EXPECT_EQ(name, "sample");
    } else {
        EXPECT_EQ(name.substr(0, 3), "###") << "a failed load must not write a name";
    }
}

// Some rows also fix the order of the checks. The file over 1 MB declares WaveDataLimit + 2 bytes
// but holds 8, and must be called too large, not short of data. The file cut short declares 100
// and holds 8. A block align of 3 contradicts the 2 bytes of a 16-bit mono sample, and a fmt chunk
// of 14 bytes ends before the bit depth. The chunk of odd size 3 is followed by a pad byte, which
// the reader has to skip to find "fmt ".
INSTANTIATE_TEST_SUITE_P(
    AllFaults, WaveFileCases,
    ::testing::Values(
        WaveCase{"16-bit mono", WaveShape{}, FileOk},
        WaveCase{"8-bit mono", with([](WaveShape& s) { s.bits = 8; }), FileOk},
        WaveCase{"extensible PCM", with([](WaveShape& s) { s.tag = 0xFFFE, s.formatSize = 40; }), FileOk},
        WaveCase{"odd chunk before fmt", with([](WaveShape& s) { s.chunkBefore = listChunk(3); }), FileOk},
        WaveCase{"no fmt chunk", with([](WaveShape& s) { s.format = false; }), WaveNoFormatChunk},
        WaveCase{"float format", with([](WaveShape& s) { s.tag = 3; }), WaveNotPcm},
        WaveCase{"extensible float", with([](WaveShape& s) { s.tag = 0xFFFE, s.formatSize = 40, s.subFormat = 3; }),
                 WaveNotPcm},
        WaveCase{"RIFX byte order", with([](WaveShape& s) { s.riff = "RIFX"; }), WaveBadRiffHeader},
        WaveCase{"AVI form", with([](WaveShape& s) { s.form = "AVI "; }), WaveNotWave},
        WaveCase{"no channels", with([](WaveShape& s) { s.channels = 0; }), WaveBadFormat},
        WaveCase{"no sample rate", with([](WaveShape& s) { s.rate = 0; }), WaveBadFormat},
        WaveCase{"no bits", with([](WaveShape& s) { s.bits = 0; }), WaveBadFormat},
        WaveCase{"block align off", with([](WaveShape& s) { s.blockAlign = 3; }), WaveBadFormat},
        WaveCase{"fmt chunk too short", with([](WaveShape& s) { s.formatSize = 14; }), WaveBadFormat},
        WaveCase{"24 bit", with([](WaveShape& s) { s.bits = 24; }), WaveNot8Or16Bit},
        WaveCase{"stereo", with([](WaveShape& s) { s.channels = 2; }), WaveNotMono},
        WaveCase{"over 1 MB", with([](WaveShape& s) { s.declaredData = WaveDataLimit + 2; }), WaveTooLarge},
        WaveCase{"data cut short", with([](WaveShape& s) { s.declaredData = 100; }), WaveDataError},
        WaveCase{"no data chunk", with([](WaveShape& s) { s.data = false; }), WaveDataError}));

TEST(WaveFile, ShortFileIsABadRiffHeader) {
    TempFolder folder;
    // Five bytes: the RIFF tag and one byte of the four-byte size.
    folder.write("short.wav", "RIFF\x04");
    std::string name;
    EXPECT_EQ(loadWave(folder / "short.wav", name), WaveBadRiffHeader);
}

TEST(WaveFile, ExactlyOneMegabyteIsAccepted) {
    TempFolder folder;
    WaveShape shape;
    // The limit itself is allowed; the table above has the refusal at two bytes more.
    shape.samples.assign(WaveDataLimit, '\0');
    folder.write("big.wav", makeWave(shape));
    std::string name;
    EXPECT_EQ(loadWave(folder / "big.wav", name), FileOk);
}

TEST(WaveFile, NamesThatAreNoFileAreBadNames) {
    TempFolder folder;
    std::string name;
    // An empty path, a missing file and a folder share one code, so the result does not tell them
    // apart.
    EXPECT_EQ(loadWave("", name), FileBadName);
    EXPECT_EQ(loadWave(folder / "missing.wav", name), FileBadName);
    EXPECT_EQ(loadWave(folder.path, name), FileBadName);
}

TEST(WaveFile, SamplesAreScaledToPlusMinusOne) {
    TempFolder folder;
    folder.write("kick.wav", makeWave(WaveShape{}));
    WaveShape eightBit;
    eightBit.bits = 8;
    // The length has to be given: the second byte is zero, and a string made from the bare literal
    // would end after one byte.
    eightBit.samples = std::string("\x80\x00\xff", 3);
    folder.write("hat.wav", makeWave(eightBit));

    // Both reads use the same object, so the second also checks that samples are replaced, not
    // appended: four become three.
    Wave wave;
    ASSERT_EQ(readWaveFile(folder / "kick.wav", wave), FileOk);
    EXPECT_EQ(wave.name, "kick");
    EXPECT_EQ(wave.sampleRate, 44100u);
    // The default data is four little-endian 16-bit values, 0, 32767, -32768 and 16384. Divided by
    // 32768 they give the numbers below.
    ASSERT_EQ(wave.samples.size(), 4u);
    EXPECT_FLOAT_EQ(wave.samples[0], 0.0f);
    EXPECT_FLOAT_EQ(wave.samples[1], 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(wave.samples[2], -1.0f);
    EXPECT_FLOAT_EQ(wave.samples[3], 0.5f);

    ASSERT_EQ(readWaveFile(folder / "hat.wav", wave), FileOk);
    ASSERT_EQ(wave.samples.size(), 3u);
    // 8-bit samples are unsigned with silence at 128, so the scale is (value - 128) / 128: 0x80
    // gives 0, 0x00 gives -1 and 0xff gives 127 / 128.
    EXPECT_FLOAT_EQ(wave.samples[0], 0.0f);
    EXPECT_FLOAT_EQ(wave.samples[1], -1.0f);
    EXPECT_FLOAT_EQ(wave.samples[2], 127.0f / 128.0f);
}

TEST(WaveFile, AFailedLoadKeepsTheWaveLoadedBefore) {
    TempFolder folder;
    folder.write("kick.wav", makeWave(WaveShape{}));
    folder.write("stereo.wav", makeWave(with([](WaveShape& s) { s.channels = 2; })));
    SynthSettings settings;
    settings.waveFile = folder / "kick.wav";
    ReferenceSynth synth(settings);
    char name[WaveNameSize] = {};
    const auto buffer = reinterpret_cast<std::intptr_t>(name);
    ASSERT_EQ(synth.vendorCommand(VendorTag, CmdLoadWave, buffer, 0), FileOk);

    // The path changes on the same engine, so there is a loaded wave to lose. The refused stereo
    // file must leave both its name and its samples in place.
    synth.engine().setWaveFile(folder / "stereo.wav");
    EXPECT_EQ(synth.vendorCommand(VendorTag, CmdLoadWave, buffer, 0), WaveNotMono);
    EXPECT_EQ(synth.engine().wave().name, "kick");
    EXPECT_EQ(synth.engine().wave().samples.size(), 4u);
}

} // namespace
