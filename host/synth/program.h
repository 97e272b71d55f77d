// A program is one complete sound: a name and a value for every parameter.
// A bank is the 128 programs the synthesizer holds at a time.
#pragma once

#include "synth/parameter_table.h"

#include <array>
#include <string>

constexpr int ProgramCount = 128;
// Longest program name kept; longer names are cut when set or loaded.
constexpr std::size_t ProgramNameLimit = 31;

struct Program {
    std::string name;
    std::array<float, ParameterCount> values;
};

using Bank = std::array<Program, ProgramCount>;

bool isProgramIndex(int index);

// Every parameter at its default.
Program initProgram(const std::string& name);

// Keeps only printable characters and at most ProgramNameLimit of them, so a
// name fits one line of a program file and the editor's name display.
std::string cleanProgramName(const std::string& name);

// The bank a fresh synthesizer starts with: eight families of sixteen sounds.
Bank factoryBank();
