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
//   screen: present(0, 0, 680, 420)              pixels shown (right, bottom one past)
// Numbers are printed with %.9g, enough to tell any two floats apart; texts
// escape '"', '\' and control characters.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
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

    // Appends to out the lines that happened elsewhere since it was last
    // asked, so that they land in the log in the order they happened.
    using LineSource = std::function<void(std::vector<std::string>& out)>;

    // Takes the source's lines first, then line.
    void add(std::string line);
    // Asked before every line from now on; an empty source asks nothing.
    void setSource(LineSource newSource) { source = std::move(newSource); }
    // Adds whatever the source has now.
    void takeFromSource();
    const std::vector<std::string>& lines() const { return entries; }
    void clear() { entries.clear(); }
    bool writesFile() const { return file != nullptr; }

  private:
    void append(std::string line);

    LineSource source;
    std::vector<std::string> entries;
    std::FILE* file = nullptr;
};

// Pieces for building log lines.
std::string logCall(const char* name, const std::string& arguments); // name(arguments)
std::string logNumber(double value);
std::string logText(const char* text);
std::string logCode(int code); // 0, or 0x followed by hexadecimal
