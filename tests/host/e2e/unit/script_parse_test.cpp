// The host's script format: gestures assembled from their lines, and every
// mistake reported with its line.
#include <gtest/gtest.h>

#include "script.h"

namespace {

// Returns a value, so it can only use EXPECT: on a parse failure the parser's message is printed
// and the test goes on with whatever steps were filled in. Callers therefore check the number of
// steps with ASSERT_EQ before they index into them.
std::vector<ScriptStep> parse(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(parseScript(text, steps, error)) << error;
    return steps;
}

// Each pass as "x,y" followed by the letters of the keys held.
std::vector<std::string> describe(const ScriptStep& gesture) {
    std::vector<std::string> passes;
    // The letters come out in the fixed order c, s, a, whatever order the script named the keys
    // in. The button is not shown, so tests on it read rightButton directly.
    auto text = [](const ScriptPass& pass) {
        return std::to_string(pass.at.x) + "," + std::to_string(pass.at.y) + (pass.keys.ctrl ? "c" : "") +
               (pass.keys.shift ? "s" : "") + (pass.keys.alt ? "a" : "");
    };
    for (const ScriptPass& pass : gesture.held) {
        passes.push_back(text(pass));
    }
    // The release is stored apart from the held passes; the "up " prefix keeps the two from being
    // mistaken for each other in a failed comparison.
    passes.push_back("up " + text(gesture.release));
    return passes;
}

TEST(ScriptParse, APressWithItsDragsBecomesOneGestureEndingWhereTheButtonWentUp) {
    // The press and the drag give one pass each, and hold 2 repeats 10,15 twice more. A release
    // with its own position first adds a held pass there, 12,15 with the button still down, and
    // then goes up at the same place: five held passes and the release.
    const auto steps = parse("press 10 20 shift\n"
                             "drag 10 15\n"
                             "hold 2\n"
                             "release 12 15\n");
    ASSERT_EQ(steps.size(), 1u);
    const ScriptStep& press = steps[0];
    EXPECT_EQ(press.action, ActGesture);
    EXPECT_FALSE(press.rightButton || press.doubleClick);
    const std::vector<std::string> expected = {"10,20s", "10,15s", "10,15s", "10,15s", "12,15s", "up 12,15s"};
    EXPECT_EQ(describe(press), expected);
}

TEST(ScriptParse, KeysChangeTheModifiersFromTheNextPassOn) {
    // A keys line adds no pass of its own and replaces the whole set, so ctrl is gone once shift
    // and alt are named, and a bare keys clears them all. The last one, keys ctrl, shows only in
    // the release, because a release without a position adds no held pass and stays at 5,2.
    const auto steps = parse("press 1 2 ctrl\n"
                             "drag 3 2\n"
                             "keys shift alt\n"
                             "drag 4 2\n"
                             "hold 1\n"
                             "keys\n"
                             "drag 5 2\n"
                             "keys ctrl\n"
                             "release\n");
    ASSERT_EQ(steps.size(), 1u);
    const std::vector<std::string> expected = {"1,2c", "3,2c", "4,2sa", "4,2sa", "5,2", "up 5,2c"};
    EXPECT_EQ(describe(steps[0]), expected);
}

TEST(ScriptParse, EveryCommandAndModifierIsRead) {
    const auto steps = parse("# comment\r\n"
                             "\n"
                             "click 1 2 right ctrl alt\n"
                             "double 3 4\n"
                             "move 5 6   # trailing comment\n"
                             "wait 7\n"
                             "automate 8 0.25\n"
                             "program 9\n"
                             "note-on 60\n"
                             "note-off 60\n"
                             "voices 2\n"
                             "close\n"
                             "open\n"
                             "snapshot out#1.png # a # inside a word is kept\n"
                             "tap 7 8 right shift\n");
    ASSERT_EQ(steps.size(), 13u);
    EXPECT_TRUE(steps[0].rightButton);
    EXPECT_FALSE(steps[0].tap);
    EXPECT_TRUE(steps[12].tap && steps[12].rightButton);
    // A tap has the same passes as a click; only its tap flag tells the two apart.
    EXPECT_EQ(describe(steps[12]), (std::vector<std::string>{"7,8s", "up 7,8s"}));
    EXPECT_EQ(describe(steps[0]), (std::vector<std::string>{"1,2ca", "up 1,2ca"}))
        << "a click is released where it was pressed";
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_TRUE(steps[1].doubleClick);
    EXPECT_EQ(steps[2].action, ActMove);
    EXPECT_EQ(steps[2].at.y, 6);
    EXPECT_EQ(steps[3].number, 7);
    EXPECT_EQ(steps[4].action, ActAutomate);
    EXPECT_EQ(steps[4].number, 8);
    EXPECT_FLOAT_EQ(steps[4].value, 0.25f);
    // These are steps 5 to 11 in script order; step 12, the tap, is checked above.
    const ScriptAction rest[] = {ActProgram, ActNoteOn, ActNoteOff, ActVoices, ActClose, ActOpen, ActSnapshot};
    for (std::size_t i = 0; i < std::size(rest); ++i) {
        EXPECT_EQ(steps[5 + i].action, rest[i]) << "step " << 5 + i;
    }
    // A # opens a comment only at the start of a word, so the one after "out" stays in the file
    // name.
    EXPECT_EQ(steps[11].text, "out#1.png");
}

TEST(ScriptParse, ViewsTakesAFileAndMarkTheRestOfItsLine) {
    // Quotes and backslashes in a mark are ordinary characters, and a tab separates the command
    // from its text as well as a space does.
    const auto steps = parse("views tree#1.jsonl # the tree now\n"
                             "mark  part two: \"a\" \\ b  # not the comment\n"
                             "mark\tx\n");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].action, ActViews);
    EXPECT_EQ(steps[0].text, "tree#1.jsonl");
    EXPECT_EQ(steps[1].action, ActMark);
    EXPECT_EQ(steps[1].text, "part two: \"a\" \\ b") << "inner spaces kept, the ends trimmed";
    EXPECT_EQ(steps[2].text, "x");
}

TEST(ScriptParse, MistakesNameTheirLine) {
    struct BadCase {
        const char* script;
        const char* error;
    };
    // Messages are compared whole, so rewording one in the parser means changing it here too.
    // Numeric limits are probed from outside: hold accepts up to 100000 and 100001 fails. In the
    // click with two large numbers, X is within range, so the error must name Y. A button never
    // released is noticed only at the end of the script, hence no line number there.
    const BadCase cases[] = {
        {"drag 1 2", "line 1: drag needs a press before it"},
        {"keys shift", "line 1: keys needs a press before it"},
        {"press 1 2\nwait 3", "line 2: wait while the button is still down; release it first"},
        {"press 1 2\nhold 1", "the script ends with the button still down; add a release"},
        {"press 1 2\nrelease 3", "line 2: release takes nothing or X Y"},
        {"press 1 2\nrelease 3 4 5", "line 2: release takes nothing or X Y; 5 is one word too many"},
        {"press 1 2\nkeys right", "line 2: unknown key right; keys takes ctrl, shift and alt"},
        {"press 1 2\nhold 100001", "line 2: hold: N must be from 0 to 100000, not 100001"},
        {"click 1", "line 1: click needs X Y"},
        {"click -100000 99999999", "line 1: click: Y must be from -1000000 to 1000000, not 99999999"},
        {"click 1e3 2", "line 1: click: X must be a whole number, not 1e3"},
        {"click 1 2 meta", "line 1: unknown modifier meta; the modifiers are right, ctrl, shift and alt"},
        {"wait\n", "line 1: wait needs N"},
        {"wait -1", "line 1: wait: N must be from 0 to 1000000, not -1"},
        {"note-on 128", "line 1: note-on: NOTE must be from 0 to 127, not 128"},
        {"move 1 2 3", "line 1: move needs X Y; 3 is one word too many"},
        {"automate 3", "line 1: automate needs INDEX VALUE"},
        {"automate 3 x", "line 1: automate: VALUE must be a number, not x"},
        {"open now", "line 1: open takes nothing; now is one word too many"},
        {"snapshot", "line 1: snapshot needs one file name"},
        {"views # no file", "line 1: views needs one file name"},
        {"views a b", "line 1: views needs one file name; b is one word too many"},
        {"mark   # nothing but a comment", "line 1: mark needs a text"},
        {"press 1 2\nmark inside", "line 2: mark while the button is still down; release it first"},
        {"\n\nfrobnicate", "line 3: unknown command frobnicate"},
    };
    for (const BadCase& c : cases) {
        // All cases fail on the same source lines, so the trace is what tells which script was
        // being parsed.
        SCOPED_TRACE(c.script);
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parseScript(c.script, steps, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
