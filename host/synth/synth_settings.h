// Where the reference synthesizer keeps and finds its files. The editor never
// names a file: the program and bank files are these names inside the
// program folder, and the wave is the file the user set.
#pragma once

#include <filesystem>
#include <map>

struct SynthSettings {
    std::filesystem::path programFolder;
    std::filesystem::path programFile = "program.vornprog"; // inside programFolder
    std::filesystem::path bankFile = "bank.vornbank";       // inside programFolder
    std::filesystem::path waveFile;                         // any path; empty: none chosen
    std::filesystem::path callLogPath;                      // empty: in memory only
    // Saves are refused with FileWriteProtected and write nothing.
    bool writeProtected = false;
    // Vendor commands (by number) answered with this result instead of
    // doing their work, for results no file can bring about.
    std::map<int, int> forcedResults;
    // Parameters (by index) whose properties report this many steps instead
    // of their own; 0 reports no properties. Only the report changes.
    std::map<int, int> reportedSteps;
};

// The folder "vorn/programs" under the user's home (HOME, else USERPROFILE),
// or under the current folder when neither is set.
std::filesystem::path defaultProgramFolder();

SynthSettings defaultSynthSettings();
