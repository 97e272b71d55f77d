/*
 * Keeps the sounding values and the bank as two copies: setting a parameter writes both, while
 * selecting a program copies from the bank into the sounding values. The voice limits are
 * recomputed when the values behind them may have changed. Loads work on local objects and replace
 * the engine's own only after reading and parsing have succeeded; saves write out the bank, not
 * the sounding values. File errors travel back as codes, and program and bank names are first
 * resolved inside the program folder.
 */
#include "synth/synth_engine.h"

#include "synth/file_codes.h"
#include "synth/folder_path.h"
#include "synth/parameter_display.h"
#include "synth/program_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Program and bank files are small; anything far larger is not one of ours.
constexpr std::uintmax_t FileSizeLimit = 4 * 1024 * 1024;

int readText(const fs::path& file, std::string& text) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        return FileNotFound;
    }
    if (!fs::is_regular_file(status)) {
        return FileUnreadable;
    }
    // A size that cannot be determined gives the same code as one above 4194304 bytes.
    if (fs::file_size(file, error) > FileSizeLimit || error) {
        return FileMalformed;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return FileUnreadable;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() ? FileUnreadable : FileOk;
}

int writeText(const fs::path& folder, const fs::path& file, const std::string& text) {
    std::error_code error;
    // The error needs no check of its own: if the folder is still missing after this, opening the
    // file fails and the call ends in FileWriteFailed.
    fs::create_directories(folder, error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        return FileWriteFailed;
    }
    out << text;
    // Closing flushes the buffered text, so it must come before the stream's state is tested, or a
    // full disk could pass as success.
    out.close();
    return out ? FileOk : FileWriteFailed;
}

} // namespace

SynthEngine::SynthEngine(SynthSettings settings)
    : config(std::move(settings)), bank(std::make_unique<Bank>(factoryBank())) {
    options[OptionRemoveDcOffset] = true;
    options[OptionRespectProgramChange] = true;
    options[OptionRespectAllNotesOff] = true;
    // Needs the bank to exist already; it fills the sounding values and sets the first voice
    // limits.
    selectProgram(0);
}

float SynthEngine::value(int index) const {
    return isParameterIndex(index) ? values[static_cast<std::size_t>(index)] : 0.0f;
}

void SynthEngine::setValue(int index, float value) {
    // NaN is refused because std::clamp would pass it through: its comparisons with both bounds
    // are false.
    if (!isParameterIndex(index) || std::isnan(value)) {
        return;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    values[static_cast<std::size_t>(index)] = value;
    (*bank)[static_cast<std::size_t>(current)].values[static_cast<std::size_t>(index)] = value;
    if (index == VoiceModeParameter || index == UnisonVoicesParameter) {
        updateVoiceLimits();
    }
}

std::string SynthEngine::displayText(int index) const {
    return choiceText(index, value(index));
}

std::string SynthEngine::choiceText(int index, float value) const {
    if (!isParameterIndex(index)) {
        return {};
    }
    // The voice mode is the one now in force, even when the value is only a candidate for a choice
    // list. The leading :: selects the free function rather than the member of the same name.
    return ::displayText(parameterInfo(index), value, this->value(VoiceModeParameter));
}

float SynthEngine::defaultValue(int index) const {
    return isParameterIndex(index) ? parameterInfo(index).defaultValue : 0.0f;
}

int SynthEngine::steps(int index) const {
    return isParameterIndex(index) ? parameterInfo(index).steps : 0;
}

int SynthEngine::reportedSteps(int index) const {
    // A settings entry wins even when it is 0, and it is looked up before the index is checked.
    if (const auto reported = config.reportedSteps.find(index);
        reported != config.reportedSteps.end()) {
        return reported->second;
    }
    // A continuous parameter has no positions to report.
    const int own = steps(index);
    return own >= 2 ? own : 0;
}

void SynthEngine::selectProgram(int program) {
    if (!isProgramIndex(program)) {
        return;
    }
    current = program;
    // Changes made with setValue() are already in the bank, so overwriting the values loses none
    // of them.
    values = (*bank)[static_cast<std::size_t>(program)].values;
    updateVoiceLimits();
}

const std::string& SynthEngine::programName(int program) const {
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const std::string none;
    return isProgramIndex(program) ? (*bank)[static_cast<std::size_t>(program)].name : none;
}

// Clearing the current program leaves its old values sounding until it is selected again.
void SynthEngine::clearProgram(int program) {
    if (isProgramIndex(program)) {
        (*bank)[static_cast<std::size_t>(program)] = initProgram("Init");
    }
}

bool SynthEngine::option(int option) const {
    return option >= 0 && option < OptionCount && options[static_cast<std::size_t>(option)];
}

void SynthEngine::setOption(int option, bool enabled) {
    if (option >= 0 && option < OptionCount) {
        options[static_cast<std::size_t>(option)] = enabled;
    }
}

const char* SynthEngine::optionName(int option) {
    static const char* const names[OptionCount] = {
        "Parameter filter on program change",
        "Mono retrigger",
        "Drum mode",
        "Remove DC offset",
        "Respect MIDI program change",
        "Respect MIDI all notes off",
    };
    return option >= 0 && option < OptionCount ? names[option] : "";
}

int SynthEngine::loadProgram() {
    const auto path = pathInsideFolder(config.programFolder, config.programFile);
    if (!path) {
        return FileBadName;
    }
    std::string text;
    if (const int read = readText(*path, text); read != FileOk) {
        return read;
    }
    ProgramFile file;
    if (const int parsed = parseProgramFile(text, file); parsed != FileOk) {
        return parsed;
    }
    // A program may bring its wave; it is looked for only inside the folder.
    std::optional<Wave> wave;
    // A file that names no wave leaves the loaded wave as it is. A named one is read before the
    // bank changes, so a missing or unsuitable wave makes the whole load fail with nothing
    // replaced.
    if (!file.wave.empty()) {
        const auto wavePath = pathInsideFolder(config.programFolder, pathFromUtf8(file.wave));
        if (!wavePath) {
            return FileBadName;
        }
        wave.emplace();
        if (const int read = readWaveFile(*wavePath, *wave); read != FileOk) {
            return read;
        }
    }
    (*bank)[static_cast<std::size_t>(current)] = std::move(file.program);
    if (wave) {
        loadedWave = std::move(*wave);
    }
    return FileOk;
}

int SynthEngine::saveProgram() {
    if (config.writeProtected) {
        return FileWriteProtected;
    }
    const auto path = pathInsideFolder(config.programFolder, config.programFile);
    if (!path) {
        return FileBadName;
    }
    ProgramFile file{(*bank)[static_cast<std::size_t>(current)], {}};
    // Only a wave inside the folder can be named by the file.
    if (!loadedWave.file.empty()) {
        // A wave outside the folder is left out of the file, and the save still goes on.
        if (const auto name = nameInsideFolder(config.programFolder, loadedWave.file)) {
            file.wave = utf8FromPath(*name);
        }
    }
    return writeText(config.programFolder, *path, writeProgramFile(file));
}

int SynthEngine::loadBank() {
    const auto path = pathInsideFolder(config.programFolder, config.bankFile);
    if (!path) {
        return FileBadName;
    }
    std::string text;
    if (const int read = readText(*path, text); read != FileOk) {
        return read;
    }
    // A separate bank takes the parsed programs, so a file that fails halfway cannot leave the
    // current bank half replaced.
    auto loaded = std::make_unique<Bank>();
    if (const int parsed = parseBankFile(text, *loaded); parsed != FileOk) {
        return parsed;
    }
    bank = std::move(loaded);
    return FileOk;
}

int SynthEngine::saveBank() {
    if (config.writeProtected) {
        return FileWriteProtected;
    }
    const auto path = pathInsideFolder(config.programFolder, config.bankFile);
    if (!path) {
        return FileBadName;
    }
    return writeText(config.programFolder, *path, writeBankFile(*bank));
}

int SynthEngine::loadWave() {
    Wave wave;
    if (const int read = readWaveFile(config.waveFile, wave); read != FileOk) {
        return read;
    }
    loadedWave = std::move(wave);
    return FileOk;
}

std::string SynthEngine::infoText() const {
    return "vorn reference synth - " + std::to_string(ParameterCount) + " parameters, " +
           std::to_string(ProgramCount) + " programs";
}

void SynthEngine::updateVoiceLimits() {
    const ParameterInfo& unison = parameterInfo(UnisonVoicesParameter);
    // The unison count is the parameter's low value plus its step position: a low of 1 and a
    // position of 3 would give four voices per note.
    activity.setLimits(polyphonyOf(value(VoiceModeParameter)),
                       static_cast<int>(unison.low) +
                           stepPosition(unison, value(UnisonVoicesParameter)));
}
