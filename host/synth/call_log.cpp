/*
 * Keeps log lines in memory and, if a file could be opened, writes them there too. A new line
 * enters through add, which first drains the source so that earlier events land before it; both
 * routes end in append, where the writing happens. The free functions at the end shape names,
 * numbers, texts and codes into pieces that callers join into lines.
 */
#include "synth/call_log.h"

#include <cstdint>

CallLog::CallLog(const std::filesystem::path& path) {
    if (path.empty()) {
        return;
    }
#if defined(_WIN32)
    // If opening fails, file stays null and the log carries on in memory only.
    file = _wfopen(path.c_str(), L"wb");
#else
    file = std::fopen(path.c_str(), "wb");
#endif
}

CallLog::~CallLog() {
    if (file) {
        std::fclose(file);
    }
}

void CallLog::add(std::string line) {
    takeFromSource();
    append(std::move(line));
}

void CallLog::takeFromSource() {
    if (!source) {
        return;
    }
    std::vector<std::string> pending;
    source(pending);
    // These go to append, not add, because add would ask the source again.
    for (std::string& line : pending) {
        append(std::move(line));
    }
}

void CallLog::append(std::string line) {
    if (file) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
        // Flushed per line, since lines still in the buffer would be lost in a crash.
        std::fflush(file);
    }
    // Erasing from the front moves all that remains, so half goes at once: at 100000 lines the
    // oldest 50000 are dropped, and the next erase is 50000 lines away.
    if (entries.size() >= MemoryLimit) {
        entries.erase(entries.begin(), entries.begin() + MemoryLimit / 2);
    }
    entries.push_back(std::move(line));
}

std::string logCall(const char* name, const std::string& arguments) {
    return std::string(name) + "(" + arguments + ")";
}

// Nine significant digits tell every float apart.
std::string logNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string logText(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

std::string logCode(int code) {
    if (code == 0) {
        return "0";
    }
    char text[16];
    // The unsigned cast shows negative codes as their 32-bit pattern, so -1 reads 0xffffffff.
    std::snprintf(text, sizeof text, "0x%x",
                  static_cast<unsigned>(static_cast<std::uint32_t>(code)));
    return text;
}
