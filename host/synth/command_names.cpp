/*
 * Translates vendor command numbers to names and back, and result codes to text and back. Both
 * lookups walk the same table, so one row serves both directions. logResult chooses hexadecimal or
 * decimal by command, and parseResultCode reads either form.
 */
#include "synth/command_names.h"

#include "editor/synth_plugin.h"
#include "synth/call_log.h"

#include <charconv>
#include <cstdint>

namespace {

struct CommandName {
    int command;
    std::string_view name;
};

constexpr CommandName commandNames[] = {
    {CmdChoiceText, "CmdChoiceText"},
    {CmdOptionName, "CmdOptionName"},
    {CmdVoiceCount, "CmdVoiceCount"},
    {CmdVoiceHighlight, "CmdVoiceHighlight"},
    {CmdGetOption, "CmdGetOption"},
    {CmdLoadInstrument, "CmdLoadInstrument"},
    {CmdSaveInstrument, "CmdSaveInstrument"},
    {CmdLoadBank, "CmdLoadBank"},
    {CmdSaveBank, "CmdSaveBank"},
    {CmdLoadWave, "CmdLoadWave"},
    {CmdClearProgram, "CmdClearProgram"},
    {CmdSetOption, "CmdSetOption"},
    {CmdDefaultValue, "CmdDefaultValue"},
};

} // namespace

std::string_view vendorCommandName(int command) {
    for (const CommandName& entry : commandNames) {
        if (entry.command == command) {
            return entry.name;
        }
    }
    return {};
}

std::optional<int> vendorCommandNumber(std::string_view name) {
    for (const CommandName& entry : commandNames) {
        if (entry.name == name) {
            return entry.command;
        }
    }
    return std::nullopt;
}

bool isFileCommand(int command) {
    // A range test, which holds only while the file commands are numbered in one run between these
    // two.
    return command >= CmdLoadInstrument && command <= CmdLoadWave;
}

std::string logResult(int command, int result) {
    return isFileCommand(command) ? logCode(result) : std::to_string(result);
}

bool parseResultCode(std::string_view text, int& out) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short for this branch; it is read as decimal, stops at the x and fails
    // below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Only one sign is accepted, ahead of any prefix: "--5", "0x-5" and a lone "-" all end here.
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    // 64 bits wide, so that a number just past 32 bits is still read and then refused by the range
    // check instead of wrapping.
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The whole text must be digits of the base, so "12ab" fails although 12 was read.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    if (negative ? magnitude > 0x80000000u : magnitude > 0xFFFFFFFFu) {
        return false;
    }
    // Negation wraps in unsigned arithmetic and the low 32 bits are kept: "-1" gives 0xffffffff,
    // which the cast below turns into -1.
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
    out = static_cast<int>(bits);
    return true;
}
