/*
 * Turns program and bank texts into values and back. Reading goes through a LineReader: readHeader
 * takes the first two meaningful lines, then the parse functions handle the rest line by line,
 * passing name and parameter lines to readProgramLine. Results are built aside and handed over
 * only after the last line has passed, so a refused file leaves the caller's data as it was. The
 * two writers share writeProgramLines and produce lines that these readers accept.
 */
#include "synth/program_file.h"

#include "synth/file_codes.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Hands out the meaningful lines of a text one at a time, split into the
// first word and the rest.
class LineReader {
  public:
    // Keeps only a view, and keyword and rest point into the same text, so the text has to outlive
    // the reader.
    explicit LineReader(std::string_view text) : text(text) {}

    bool next() {
        while (position < text.size()) {
            std::size_t end = text.find('\n', position);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(position, end - position);
            // One past the line break. After a last line without a break this exceeds the size,
            // which ends the loop on the next call.
            position = end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (line.empty() || line.front() == '#') {
                continue;
            }
            const std::size_t space = line.find(' ');
            // Without a space, substr takes the whole line as the keyword. A line that starts with
            // a blank gets an empty keyword, which the parsers refuse.
            keyword = line.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
            return true;
        }
        return false;
    }

    std::string_view keyword;
    std::string_view rest;

  private:
    std::string_view text;
    std::size_t position = 0;
};

// The whole text has to be a number: "", "12x", " 1" and "+1" all fail. "-1" passes here and is
// left to the callers' range checks.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> parseValue(std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "nan", and NaN would slip through both range comparisons because each is
    // false for it; isfinite stops it.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0.0f || value > 1.0f) {
        return std::nullopt;
    }
    return value;
}

// "vorn <kind>" then "version N".
int readHeader(LineReader& lines, std::string_view kind) {
    if (!lines.next() || lines.keyword != "vorn" || lines.rest != kind) {
        return FileNotVorn;
    }
    if (!lines.next() || lines.keyword != "version") {
        return FileMalformed;
    }
    const auto version = parseInt(lines.rest);
    if (!version) {
        return FileMalformed;
    }
    return *version == ProgramFileVersion ? FileOk : FileUnsupportedVersion;
}

// The lines that make up one program, on any line that belongs to it.
bool readProgramLine(const LineReader& lines, Program& program) {
    if (lines.keyword == "name") {
        program.name = cleanProgramName(std::string(lines.rest));
        return true;
    }
    if (lines.keyword != "parameter") {
        return false;
    }
    const std::size_t space = lines.rest.find(' ');
    if (space == std::string_view::npos) {
        return false;
    }
    const auto index = parseInt(lines.rest.substr(0, space));
    // Everything after the first space is the value, so a second space or trailing text makes the
    // line fail.
    const auto value = parseValue(lines.rest.substr(space + 1));
    if (!index || !value || !isParameterIndex(*index)) {
        return false;
    }
    // A repeated index isn't an error; the last value wins.
    program.values[static_cast<std::size_t>(*index)] = *value;
    return true;
}

std::string valueText(float value) {
    char text[32];
    // Nine significant digits are enough to restore any float exactly: 0.6f is written as
    // 0.600000024 and reads back as the same float.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

void writeProgramLines(std::string& out, const Program& program, const std::string& wave = {}) {
    out += "name " + program.name + "\n";
    // A wave line without a name would be refused on reading, so an empty wave is left out.
    if (!wave.empty()) {
        out += "wave " + wave + "\n";
    }
    for (int i = 0; i < ParameterCount; ++i) {
        out += "parameter " + std::to_string(i) + " " +
               valueText(program.values[static_cast<std::size_t>(i)]) + "\n";
    }
}

} // namespace

int parseProgramFile(std::string_view text, ProgramFile& out) {
    LineReader lines(text);
    if (const int header = readHeader(lines, "program"); header != FileOk) {
        return header;
    }
    // Starting from defaults is what fills in parameters the file leaves out.
    ProgramFile file{initProgram("Init"), {}};
    while (lines.next()) {
        if (lines.keyword == "wave" && !lines.rest.empty()) {
            file.wave = std::string(lines.rest);
        } else if (!readProgramLine(lines, file.program)) {
            return FileMalformed;
        }
    }
    out = std::move(file);
    return FileOk;
}

int parseBankFile(std::string_view text, Bank& out) {
    LineReader lines(text);
    if (const int header = readHeader(lines, "bank"); header != FileOk) {
        return header;
    }
    // A bank is large; building it on the heap keeps the stack small.
    auto bank = std::make_unique<Bank>();
    bank->fill(initProgram("Init"));
    std::array<bool, ProgramCount> seen{};
    Program* current = nullptr;
    while (lines.next()) {
        if (lines.keyword == "program") {
            const auto index = parseInt(lines.rest);
            // A program number may appear once; a second section for it refuses the whole file.
            if (!index || !isProgramIndex(*index) || seen[static_cast<std::size_t>(*index)]) {
                return FileMalformed;
            }
            seen[static_cast<std::size_t>(*index)] = true;
            current = &(*bank)[static_cast<std::size_t>(*index)];
        } else if (!current || !readProgramLine(lines, *current)) {
            return FileMalformed;
        }
    }
    out = *bank;
    return FileOk;
}

std::string writeProgramFile(const ProgramFile& file) {
    std::string out = "vorn program\nversion " + std::to_string(ProgramFileVersion) + "\n";
    writeProgramLines(out, file.program, file.wave);
    return out;
}

std::string writeBankFile(const Bank& bank) {
    std::string out = "vorn bank\nversion " + std::to_string(ProgramFileVersion) + "\n";
    for (int p = 0; p < ProgramCount; ++p) {
        // Has to come before the program's own lines, since it selects where the reader stores
        // them.
        out += "program " + std::to_string(p) + "\n";
        writeProgramLines(out, bank[static_cast<std::size_t>(p)]);
    }
    return out;
}
