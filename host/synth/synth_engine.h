// The reference synthesizer's state and behaviour, apart from the plug-in
// interface: the sounding parameter values, the bank, the global options, the
// voices, the loaded wave and the program, bank and wave files.
#pragma once

#include "synth/program.h"
#include "synth/synth_settings.h"
#include "synth/voice_activity.h"
#include "synth/wave_file.h"

#include <array>
#include <memory>
#include <string>

constexpr int OptionCount = 6;

enum Option : int {
    OptionParameterFilterOnProgramChange = 0,
    OptionMonoRetrigger = 1,
    OptionDrumMode = 2,
    OptionRemoveDcOffset = 3,
    OptionRespectProgramChange = 4,
    OptionRespectAllNotesOff = 5,
};

class SynthEngine {
  public:
    explicit SynthEngine(SynthSettings settings);

    const SynthSettings& settings() const { return config; }
    // The user chose another wave file for the next load.
    void setWaveFile(const std::filesystem::path& file) { config.waveFile = file; }

    // Parameters. A change goes to the sounding values and into the current
    // program, so that it survives switching programs and is saved with it.
    float value(int index) const;
    void setValue(int index, float value);
    std::string displayText(int index) const;
    // The text `value` would show, used for the items of a choice list.
    std::string choiceText(int index, float value) const;
    float defaultValue(int index) const;
    int steps(int index) const;
    // The step count the parameter's properties report: its own unless the
    // settings say otherwise; 0 means it reports no properties.
    int reportedSteps(int index) const;

    // Programs. Loading a program or bank file fills the bank only; selecting
    // (or re-selecting) a program is what makes its values sound.
    int currentProgram() const { return current; }
    void selectProgram(int program);
    const std::string& programName(int program) const;
    void clearProgram(int program);

    bool option(int option) const;
    void setOption(int option, bool enabled);
    static const char* optionName(int option);

    VoiceActivity& voices() { return activity; }
    const VoiceActivity& voices() const { return activity; }

    // File commands; each returns a FileCode.
    int loadProgram();
    int saveProgram();
    int loadBank();
    int saveBank();
    int loadWave();
    const Wave& wave() const { return loadedWave; }

    std::string infoText() const;

  private:
    void updateVoiceLimits();

    SynthSettings config;
    std::unique_ptr<Bank> bank;
    std::array<float, ParameterCount> values{};
    int current = 0;
    std::array<bool, OptionCount> options{};
    VoiceActivity activity;
    Wave loadedWave;
};
