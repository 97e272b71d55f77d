// The vendor commands by the names the call log gives them, so that people
// and scripts can name a command the way they read it in a log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "CmdLoadInstrument" for 11 and so on; empty for a number with no name.
std::string_view vendorCommandName(int command);
// The number of a named command; nothing for an unknown name.
std::optional<int> vendorCommandNumber(std::string_view name);
// True for the file commands, whose results the log shows in hexadecimal.
bool isFileCommand(int command);
// A result as the log shows it for that command.
std::string logResult(int command, int result);
// A result written by a person: decimal or 0x hexadecimal, either with a
// leading minus, from -2147483648 to 0xffffffff; numbers above the signed
// range wrap as the 32-bit result they spell (0xffffffff is -1).
bool parseResultCode(std::string_view text, int& out);
