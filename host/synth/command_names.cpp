#include "synth/command_names.h"

#include "editor/synth_plugin.h"
#include "synth/call_log.h"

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
        if (entry.command == command)
            return entry.name;
    }
    return {};
}

std::optional<int> vendorCommandNumber(std::string_view name) {
    for (const CommandName& entry : commandNames) {
        if (entry.name == name)
            return entry.command;
    }
    return std::nullopt;
}

bool isFileCommand(int command) {
    return command >= CmdLoadInstrument && command <= CmdLoadWave;
}

std::string logResult(int command, int result) {
    return isFileCommand(command) ? logCode(result) : std::to_string(result);
}
