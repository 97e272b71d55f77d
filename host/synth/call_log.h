// A record of every call into the synthesizer, one line each, kept in memory
// and, when a path is given, written through to a file as it happens so that
// the log survives a crash of the process.
//
// Line format:
//   getParameterValue(3) -> 0.5                  a call from the editor
//   changeParameter(16, 0.25)                    a call without a result
//   readParameterDisplay(16) -> "saw"            texts in double quotes
//   vendorCommand(CmdLoadWave) -> 0x4012 ""      file results in hexadecimal
//   editor: setParameter(16, 0.25)               the synthesizer calling the editor
//   host: automateParameter(16, 0.25)            an action of the music host
// Numbers are printed with %.9g, enough to tell any two floats apart; texts
// escape '"', '\' and control characters.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class CallLog {
  public:
    // A long session idles the editor many times a second; memory keeps the
    // newest lines only (the file keeps them all).
    static constexpr std::size_t MemoryLimit = 100000;

    // An empty path keeps the log in memory only. A file is started afresh.
    explicit CallLog(const std::filesystem::path& path);
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    void add(std::string line);
    const std::vector<std::string>& lines() const { return entries; }
    void clear() { entries.clear(); }
    bool writesFile() const { return file != nullptr; }

  private:
    std::vector<std::string> entries;
    std::FILE* file = nullptr;
};

// Pieces for building log lines.
std::string logCall(const char* name, const std::string& arguments); // name(arguments)
std::string logNumber(double value);
std::string logText(const char* text);
std::string logCode(int code); // 0, or 0x followed by hexadecimal
