// The host's script format: gestures assembled from their lines, and every
// mistake reported with its line.
#include <gtest/gtest.h>

#include "script.h"

namespace {

std::vector<ScriptStep> parse(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(parseScript(text, steps, error)) << error;
    return steps;
}

TEST(ScriptParse, APressWithItsDragsBecomesOneGestureEndingWhereTheButtonWentUp) {
    const auto steps = parse("press 10 20 shift\n"
                             "drag 10 15\n"
                             "hold 2\n"
                             "release 12 15\n");
    ASSERT_EQ(steps.size(), 1u);
    const ScriptStep& press = steps[0];
    EXPECT_EQ(press.action, ActGesture);
    EXPECT_TRUE(press.shift);
    EXPECT_FALSE(press.ctrl || press.alt || press.rightButton || press.doubleClick);
    std::vector<std::pair<int, int>> held;
    for (const ScriptPoint& p : press.held)
        held.emplace_back(p.x, p.y);
    const std::vector<std::pair<int, int>> expected = {
        {10, 20}, {10, 15}, {10, 15}, {10, 15}, {12, 15}};
    EXPECT_EQ(held, expected);
}

TEST(ScriptParse, EveryCommandAndModifierIsRead) {
    const auto steps = parse("# comment\r\n"
                             "\n"
                             "click 1 2 right ctrl alt\n"
                             "double 3 4\n"
                             "move 5 6\n"
                             "wait 7\n"
                             "automate 8 0.25\n"
                             "program 9\n"
                             "note-on 60\n"
                             "note-off 60\n"
                             "voices 2\n"
                             "close\n"
                             "open\n"
                             "snapshot out.png\n");
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_TRUE(steps[0].rightButton && steps[0].ctrl && steps[0].alt);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].held.size(), 1u) << "a click is released where it was pressed";
    EXPECT_TRUE(steps[1].doubleClick);
    EXPECT_EQ(steps[2].action, ActMove);
    EXPECT_EQ(steps[2].at.y, 6);
    EXPECT_EQ(steps[3].number, 7);
    EXPECT_EQ(steps[4].action, ActAutomate);
    EXPECT_EQ(steps[4].number, 8);
    EXPECT_FLOAT_EQ(steps[4].value, 0.25f);
    const ScriptAction rest[] = {ActProgram, ActNoteOn, ActNoteOff, ActVoices,
                                 ActClose,   ActOpen,   ActSnapshot};
    for (std::size_t i = 0; i < std::size(rest); ++i)
        EXPECT_EQ(steps[5 + i].action, rest[i]) << "step " << 5 + i;
    EXPECT_EQ(steps[11].text, "out.png");
}

TEST(ScriptParse, MistakesNameTheirLine) {
    struct BadCase {
        const char* script;
        const char* error;
    };
    const BadCase cases[] = {
        {"drag 1 2", "line 1: drag needs a press before it"},
        {"press 1 2\nwait 3", "line 2: wait while the button is still down; release it first"},
        {"press 1 2\nhold 1", "the script ends with the button still down; add a release"},
        {"press 1 2\nrelease 3", "line 2: release takes nothing or X Y"},
        {"press 1 2\nrelease 3 4 5", "line 2: release takes nothing or X Y"},
        {"click 1", "line 1: click needs X Y"},
        {"click 1 2 meta", "line 1: unknown modifier meta"},
        {"wait\n", "line 1: wait needs one number of 0 or more"},
        {"wait -1", "line 1: wait needs one number of 0 or more"},
        {"move 1 2 3", "line 1: move needs X Y"},
        {"automate 3", "line 1: automate needs INDEX VALUE"},
        {"automate 3 x", "line 1: automate needs INDEX VALUE"},
        {"open now", "line 1: open takes nothing"},
        {"snapshot", "line 1: snapshot needs one file name"},
        {"\n\nfrobnicate", "line 3: unknown command frobnicate"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parseScript(c.script, steps, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
