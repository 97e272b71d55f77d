/*
 * Turns the outcome of a header command into a pair of text lines, without keeping state or
 * calling the synthesizer. A result of 0 is success throughout; other numbers are read per
 * command, so 0x4003 means an unsupported version for an instrument but a bad RIFF header for a
 * wave. Failures without an explanation show their number through resultHex.
 */
#include "editor/status_message.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The longest 64-bit number takes 20 characters with its sign, plus the terminator, so 24 bytes
// are enough.
std::string decimal(long long n) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", n);
    return text;
}

// Load-wave results with a text of their own.
struct WaveFault {
    int result;
    const char* text;
};

const WaveFault waveFaults[] = {
    {0x4001, "Can not find \"fmt \"."},
    {0x4002, "Format is not PCM."},
    {0x4003, "Bad RIFF header."},
    {0x4004, "Not a RIFF WAVE."},
    {0x4005, "Bad samples/channels/bits."},
    {0x4011, "Is not 16 or 8 bit."},
    {0x4012, "Is not mono."},
    {0x4013, "File too large. (warning at 1mb)"},
    {0x4021, "Data error in vorn::Loadwave()"},
    {0x4100, "Bad filename."},
};

} // namespace

std::string resultHex(int result) {
    char text[16];
    std::snprintf(text, sizeof text, "%x",
                  static_cast<unsigned>(static_cast<std::uint32_t>(result)));
    return text;
}

// programName becomes a std::string here, so it must not be null.
StatusMessage setProgramMessage(int program, const char* programName) {
    // Widened, so that the largest index still counts up by one.
    return {"Set Program #" + decimal(static_cast<long long>(program) + 1), programName};
}

StatusMessage loadInstrumentMessage(int result, const char* programName) {
    if (result == 0) {
        return {"Loaded Instrument", programName};
    }
    return {"Load Failed!",
            "#" + resultHex(result) + " - " +
                (result == 0x4003 ? "Unsupported KTXI version." : "Error unknown.")};
}

StatusMessage saveInstrumentMessage(int result, const char* programName) {
    if (result == 0) {
        return {"Saved Instrument", programName};
    }
    return {"Save Failed!", "#" + resultHex(result)};
}

// The mask looks at bits 8 to 15 only: 0x4003 counts as a version fault, 0x4100 falls through to
// the hexadecimal text.
StatusMessage loadBankMessage(int result) {
    if (result == 0) {
        return {"Loaded Bank", ""};
    }
    // Every fault in 0x40xx is the bank's version.
    if ((static_cast<std::uint32_t>(result) & 0xFF00u) == 0x4000u) {
        return {"Load Bank Failed!", "Invalid instrument version."};
    }
    return {"Load Bank Failed!", "#" + resultHex(result) + " Error unknown."};
}

StatusMessage saveBankMessage(int result) {
    if (result == 0) {
        return {"Saved Bank", ""};
    }
    return {"Save Failed!", "#" + resultHex(result)};
}

StatusMessage loadWaveMessage(int result, const char* waveName) {
    if (result == 0) {
        // The search stops after waveNameLimit bytes, so a longer name is cut there and its
        // terminator is never looked for.
        const void* end = std::memchr(waveName, '\0', waveNameLimit);
        const std::size_t length =
            end ? static_cast<std::size_t>(static_cast<const char*>(end) - waveName)
                : static_cast<std::size_t>(waveNameLimit);
        return {"Loaded Wave", "'" + std::string(waveName, length) + "'"};
    }
    // Only exact codes match, unlike the range test for banks; 0x4006 is not in the table and
    // gives "#4006 Error unknown."
    for (const WaveFault& fault : waveFaults) {
        if (fault.result == result) {
            return {"Load Wave Failed!", fault.text};
        }
    }
    return {"Load Wave Failed!", "#" + resultHex(result) + " Error unknown."};
}

StatusMessage clearProgramMessage(int program) {
    return {"Cleared Program!", "#" + decimal(program)};
}

StatusMessage mapControllerMessage() {
    return {"Move a GUI control to select that control for mapping,",
            "then adjust CC to map CC to control. (synth parameters only!)"};
}
