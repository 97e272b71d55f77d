// The vendor command channel of the reference synthesizer.
#include "synth/command_names.h"
#include "synth/file_codes.h"
#include "synth/reference_synth.h"
#include "synth/text_buffer.h"

#include <algorithm>

// What a command answered, and how its log line shows the call.
struct ReferenceSynth::CommandOutcome {
    // Passed back to the caller unchanged: a file code for the load and save commands, a count for
    // the voice count, 1 or 0 for the rest, unless the result was forced.
    int result;
    std::string arguments; // after the command's name
    std::string answer;    // after "->"; empty: the result in decimal
};

namespace {

// The voice display shows three characters at most.
int displayableCount(int count) {
    // The minus sign takes one of the three places, hence -99 below against 999 above; a count of
    // 1200 shows as 999.
    return std::clamp(count, -99, 999);
}

} // namespace

// Handles a vendor call in two parts, getting an outcome and then logging it, so that forced and
// real answers go through the same logging code. The last argument is ignored.
int ReferenceSynth::vendorCommand(int tag, int command, std::intptr_t value, float) {
    if (tag != VendorTag) {
        log.add(logCall("vendorCommand",
                        "tag " + logCode(tag) + ", command " + std::to_string(command)) +
                " -> 0");
        return 0;
    }
    const auto forced = forcedResults.find(command);
    // A forced command skips command() altogether, so no state changes, no file is touched and no
    // buffer of the caller is filled. Its arguments stay empty, and the log line then shows the
    // command's name alone.
    const CommandOutcome outcome = forced != forcedResults.end()
                                       ? CommandOutcome{forced->second, "", ""}
                                       : this->command(command, value);
    const std::string_view known = vendorCommandName(command);
    const std::string name =
        known.empty() ? "command " + std::to_string(command) : std::string(known);
    const std::string arguments =
        outcome.arguments.empty() ? name : name + ", " + outcome.arguments;
    // A command that filled a buffer supplies its own answer text, since the bare result would not
    // show what was written.
    log.add(logCall("vendorCommand", arguments) + " -> " +
            (outcome.answer.empty() ? logResult(command, outcome.result) : outcome.answer));
    return outcome.result;
}

void ReferenceSynth::forceResult(int command, std::optional<int> result) {
    const std::string_view name = vendorCommandName(command);
    log.add("host: " + logCall("forceResult", std::string(name) + ", " +
                                                  (result ? logResult(command, *result) : "off")));
    if (result) {
        forcedResults[command] = *result;
    } else {
        forcedResults.erase(command);
    }
}

// Runs one command against the state. What value means depends on the command: a plain number for
// some, the address of a request record or text buffer for others, so a case must read only the
// form that belongs to it.
ReferenceSynth::CommandOutcome ReferenceSynth::command(int command, std::intptr_t value) {
    void* pointer = reinterpret_cast<void*>(value);
    switch (command) {
    case CmdChoiceText: {
        auto* request = static_cast<ChoiceTextRequest*>(pointer);
        if (!request || !request->text || !request->value) {
            return {0, "null", ""};
        }
        const std::string text = state.choiceText(request->parameter, *request->value);
        copyText(request->text, text);
        return {1,
                "parameter " + std::to_string(request->parameter) + ", value " +
                    logNumber(*request->value),
                "1 " + logText(text.c_str())};
    }
    case CmdOptionName: {
        auto* request = static_cast<OptionNameRequest*>(pointer);
        if (!request || !request->text) {
            return {0, "null", ""};
        }
        const char* name = SynthEngine::optionName(request->option);
        copyText(request->text, name);
        return {1, "option " + std::to_string(request->option), "1 " + logText(name)};
    }
    case CmdVoiceCount:
        return {displayableCount(state.voices().voiceCount()), "", ""};
    case CmdVoiceHighlight: {
        // Lights up when the held notes fill the polyphony: in mono, one held note is enough.
        const bool busy = state.voices().atLimit() && state.voices().voiceCount() > 0;
        return {busy ? 1 : 0, "", ""};
    }
    case CmdGetOption:
        return {state.option(static_cast<int>(value)) ? 1 : 0, "option " + std::to_string(value),
                ""};
    case CmdLoadInstrument:
        return {state.loadProgram(), "", ""};
    case CmdSaveInstrument:
        return {state.saveProgram(), "", ""};
    case CmdLoadBank:
        return {state.loadBank(), "", ""};
    case CmdSaveBank:
        return {state.saveBank(), "", ""};
    case CmdLoadWave: {
        auto* name = static_cast<char*>(pointer);
        // The name buffer is checked before loading, so a null one leaves the wave already loaded
        // in place. The buffer is written only after a successful load.
        const int result = name ? state.loadWave() : FileBadName;
        if (result != FileOk) {
            return {result, "", ""};
        }
        // The editor puts the name between apostrophes in a 256-byte line.
        copyText(name, state.wave().name, WaveNameLimit + 1);
        return {result, "", "0 " + logText(state.wave().name.c_str())};
    }
    case CmdClearProgram: {
        // clearProgram() ignores an index out of range without saying so; the check here only
        // decides the answer.
        const bool known = isProgramIndex(static_cast<int>(value));
        state.clearProgram(static_cast<int>(value));
        return {known ? 1 : 0, "program " + std::to_string(value), ""};
    }
    case CmdSetOption: {
        auto* record = static_cast<OptionStateRecord*>(pointer);
        if (!record) {
            return {0, "null", ""};
        }
        const bool known = record->option >= 0 && record->option < OptionCount;
        // Any nonzero value in the record switches the option on; setOption() ignores an unknown
        // option number.
        state.setOption(record->option, record->enabled != 0);
        return {known ? 1 : 0,
                "option " + std::to_string(record->option) + ", enabled " +
                    std::to_string(record->enabled),
                ""};
    }
    case CmdDefaultValue: {
        auto* request = static_cast<DefaultValueRequest*>(pointer);
        if (!request || !request->value) {
            return {0, "null", ""};
        }
        // Without this check defaultValue() would return 0 for an unknown index, which the caller
        // could not tell from a real default.
        if (!isParameterIndex(request->parameter)) {
            return {0, "parameter " + std::to_string(request->parameter), ""};
        }
        *request->value = state.defaultValue(request->parameter);
        return {1, "parameter " + std::to_string(request->parameter),
                "1 " + logNumber(*request->value)};
    }
    default:
        return {0, "value " + std::to_string(value), ""};
    }
}
