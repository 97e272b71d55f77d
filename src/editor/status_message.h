// The two info lines the header's commands leave behind: what happened, then
// the detail. Results of the synthesizer's file commands arrive as integers
// and are explained here; everything else a line shows comes from the
// synthesizer as text.
#pragma once

#include <string>

struct StatusMessage {
    std::string line1;
    std::string line2;
};

// r as an unsigned 32-bit number in lower-case hexadecimal, no prefix, no
// leading zeros: 0x4003 gives "4003", -1 gives "ffffffff".
std::string resultHex(int result);

// program is the zero-based index; the line counts from one.
StatusMessage setProgramMessage(int program, const char* programName);
// programName is read only after a success.
StatusMessage loadInstrumentMessage(int result, const char* programName);
StatusMessage saveInstrumentMessage(int result, const char* programName);
StatusMessage loadBankMessage(int result);
StatusMessage saveBankMessage(int result);
// At most waveNameLimit characters of waveName appear between the apostrophes.
StatusMessage loadWaveMessage(int result, const char* waveName);
// program is the zero-based index, shown as it is.
StatusMessage clearProgramMessage(int program);
StatusMessage mapControllerMessage();

// The longest wave name a message quotes: with the two apostrophes and the
// terminator it fills a 256-byte line.
constexpr int waveNameLimit = 253;
