/*
 * Makes default programs and cleans the names that programs carry, both for new programs and for
 * names read from files.
 */
#include "synth/program.h"

bool isProgramIndex(int index) {
    return index >= 0 && index < ProgramCount;
}

Program initProgram(const std::string& name) {
    Program program;
    program.name = cleanProgramName(name);
    for (int i = 0; i < ParameterCount; ++i) {
        program.values[static_cast<std::size_t>(i)] = parameterInfo(i).defaultValue;
    }
    return program;
}

// The limit counts kept bytes and applies before trimming, so 31 blanks followed by "Bass" end up
// as an empty name.
std::string cleanProgramName(const std::string& name) {
    std::string clean;
    for (const char c : name) {
        if (clean.size() == ProgramNameLimit) {
            break;
        }
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            clean.push_back(c);
        }
    }
    // Surrounding blanks would not survive a round trip through a file.
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}
