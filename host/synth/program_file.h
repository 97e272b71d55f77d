// Program and bank files: small line-based texts that a person can read and
// edit.
//
//   vorn program                 first line: what the file holds
//   version 1                    format version; others are refused
//   name Warm Bass               program name, to the end of the line
//   wave kick.wav                optional: a wave file in the program folder
//   parameter 0 0.6              parameter index and value, 0 … 1
//   parameter 1 0                …one line per parameter
//
//   vorn bank
//   version 1
//   program 0                    starts program 0 (0 … 127)
//   name Warm Bass
//   parameter 0 0.6
//   program 1
//   …
//
// Lines end with LF (a CR before it is ignored); blank lines and lines
// starting with '#' are skipped. Parameters a file leaves out keep their
// defaults, and programs a bank leaves out are "Init" programs, so files from
// a smaller parameter set still load. A bank carries no waves.
#pragma once

#include "synth/program.h"

#include <string>
#include <string_view>

constexpr int ProgramFileVersion = 1;

struct ProgramFile {
    Program program;
    std::string wave; // name relative to the program folder, or empty
};

// Both return a FileCode; `out` is written only on FileOk.
int parseProgramFile(std::string_view text, ProgramFile& out);
int parseBankFile(std::string_view text, Bank& out);

std::string writeProgramFile(const ProgramFile& file);
std::string writeBankFile(const Bank& bank);
