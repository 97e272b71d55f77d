// The info lines of the header's commands for each result the synthesizer
// may give, including results no reference file produces.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>

#include "editor/status_message.h"

namespace {

// One row of the table below: a finished message and the two lines it must hold. The message
// functions run while the table is built, before any test body starts, so the parameterized test
// only compares text and needs neither a panel nor a synthesizer.
struct MessageCase {
    // Becomes the test's name once its other characters are replaced, so it has to stay unique
    // even after that: "bank-saved" and "bank saved" would collide.
    const char* what;
    StatusMessage message;
    const char* line1;
    // A message with no second line expects an empty string here, not null.
    const char* line2;
};

class StatusMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(StatusMessages, ReadExactly) {
    const MessageCase& c = GetParam();
    // Both checks are EXPECT, so a wrong first line still lets the second one be reported.
    EXPECT_EQ(c.message.line1, c.line1);
    EXPECT_EQ(c.message.line2, c.line2);
}

// The rows pin down where the commands differ. Setting a program counts from one and clearing
// counts from zero; INT_MAX must give 2147483648, so the addition cannot be done in a signed int.
// A bank load looks only at bits 8 to 15 of the code: 0x12344000 holds 0x40 there and reads as an
// invalid version, while 0x3fff and 0x4100 do not. An instrument load knows 0x4003 alone, so
// 0x4010 is unknown to it. Codes print as unsigned hex, which turns -1 into ffffffff.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, StatusMessages,
    testing::Values(
        MessageCase{"set program counts from one", setProgramMessage(5, "Pad"), "Set Program #6", "Pad"},
        MessageCase{"set the largest program", setProgramMessage(INT_MAX, ""), "Set Program #2147483648", ""},
        MessageCase{"loaded", loadInstrumentMessage(0, "Warm Bass"), "Loaded Instrument", "Warm Bass"},
        MessageCase{"version", loadInstrumentMessage(0x4003, "x"), "Load Failed!", "#4003 - Unsupported KTXI version."},
        MessageCase{"other 0x40xx", loadInstrumentMessage(0x4010, "x"), "Load Failed!", "#4010 - Error unknown."},
        MessageCase{"minus one", loadInstrumentMessage(-1, "x"), "Load Failed!", "#ffffffff - Error unknown."},
        MessageCase{"saved", saveInstrumentMessage(0, "Lead"), "Saved Instrument", "Lead"},
        MessageCase{"save failed", saveInstrumentMessage(0x4002, "x"), "Save Failed!", "#4002"},
        MessageCase{"bank loaded", loadBankMessage(0), "Loaded Bank", ""},
        MessageCase{"bank 0x4003", loadBankMessage(0x4003), "Load Bank Failed!", "Invalid instrument version."},
        MessageCase{"bank 0x40ff", loadBankMessage(0x40ff), "Load Bank Failed!", "Invalid instrument version."},
        MessageCase{"bank 0x40xx in a wider number", loadBankMessage(0x12344000), "Load Bank Failed!",
                    "Invalid instrument version."},
        MessageCase{"bank 0x4100", loadBankMessage(0x4100), "Load Bank Failed!", "#4100 Error unknown."},
        MessageCase{"bank 0x5001", loadBankMessage(0x5001), "Load Bank Failed!", "#5001 Error unknown."},
        MessageCase{"bank 0x3fff", loadBankMessage(0x3fff), "Load Bank Failed!", "#3fff Error unknown."},
        MessageCase{"bank saved", saveBankMessage(0), "Saved Bank", ""},
        MessageCase{"bank save failed", saveBankMessage(0x5004), "Save Failed!", "#5004"},
        MessageCase{"wave", loadWaveMessage(0, "kick"), "Loaded Wave", "'kick'"},
        MessageCase{"wave without a name", loadWaveMessage(0, ""), "Loaded Wave", "''"},
        MessageCase{"wave 0x4001", loadWaveMessage(0x4001, ""), "Load Wave Failed!", "Can not find \"fmt \"."},
        MessageCase{"wave 0x4002", loadWaveMessage(0x4002, ""), "Load Wave Failed!", "Format is not PCM."},
        MessageCase{"wave 0x4003", loadWaveMessage(0x4003, ""), "Load Wave Failed!", "Bad RIFF header."},
        MessageCase{"wave 0x4004", loadWaveMessage(0x4004, ""), "Load Wave Failed!", "Not a RIFF WAVE."},
        MessageCase{"wave 0x4005", loadWaveMessage(0x4005, ""), "Load Wave Failed!", "Bad samples/channels/bits."},
        MessageCase{"wave 0x4011", loadWaveMessage(0x4011, ""), "Load Wave Failed!", "Is not 16 or 8 bit."},
        MessageCase{"wave 0x4012", loadWaveMessage(0x4012, ""), "Load Wave Failed!", "Is not mono."},
        MessageCase{"wave 0x4013", loadWaveMessage(0x4013, ""), "Load Wave Failed!",
                    "File too large. (warning at 1mb)"},
        MessageCase{"wave 0x4021", loadWaveMessage(0x4021, ""), "Load Wave Failed!", "Data error in vorn::Loadwave()"},
        MessageCase{"wave 0x4100", loadWaveMessage(0x4100, ""), "Load Wave Failed!", "Bad filename."},
        MessageCase{"wave 0x4006", loadWaveMessage(0x4006, ""), "Load Wave Failed!", "#4006 Error unknown."},
        MessageCase{"wave minus one", loadWaveMessage(-1, ""), "Load Wave Failed!", "#ffffffff Error unknown."},
        MessageCase{"cleared counts from zero", clearProgramMessage(0), "Cleared Program!", "#0"},
        MessageCase{"cleared a negative index", clearProgramMessage(INT_MIN), "Cleared Program!", "#-2147483648"},
        MessageCase{"map cc", mapControllerMessage(), "Move a GUI control to select that control for mapping,",
                    "then adjust CC to map CC to control. (synth parameters only!)"}),
    [](const testing::TestParamInfo<MessageCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameterized test's name,
        // so "bank 0x4003" becomes "bank_0x4003".
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for a negative char other than EOF.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(StatusMessage, AWaveNameLongerThanTheLineIsCut) {
    const std::string longName(400, 'w');
    const StatusMessage message = loadWaveMessage(0, longName.c_str());
    // The name is cut before the closing quote goes on, so the quote survives: 253 letters and 2
    // quotes make 255 characters, and the terminator makes 256.
    EXPECT_EQ(message.line2, "'" + std::string(253, 'w') + "'");
    EXPECT_EQ(message.line2.size() + 1, 256u) << "with its terminator it fills the line";
}

} // namespace
