// The editor against a synthesizer of an outside class that answers as badly
// as it may. Run under the sanitizers, any read past a table or a text, any
// call the dynamic-type check objects to, ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "editor/synth_editor.h"
#include "hostile_synth.h"
#include "widgets/panel.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

namespace {

struct SynthShape {
    const char* name;
    int countAtStart;
    int countLater; // what it reports once the editor exists
};

const SynthShape shapes[] = {
    {"fewer parameters than the panel", 40, 40}, {"no parameters", 0, 0},         {"a negative count", -5, -5},
    {"the largest count", INT_MAX, INT_MAX},     {"a count that grows", 40, 500}, {"a count that shrinks", 300, 3},
};

TEST(HostileSynth, TheEditorLivesThroughEveryShapeOfSynthesizer) {
    for (const SynthShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        HostileSynth synth(shape.countAtStart);
        HeadlessParent parent;
        initHeadlessParent(parent, 800, 600);

        auto* editor = new SynthEditor(synth.asPlugin());
        EXPECT_EQ(synth.editor, static_cast<EditorInterface*>(editor));
        EXPECT_EQ(synth.flags & HasEditor, HasEditor);
        synth.parameterCount = shape.countLater;

        for (int index : {0, 39, 105, 106, -1, INT_MIN, INT_MAX}) {
            editor->setParameter(index, 0.5f); // closed
        }
        ASSERT_TRUE(editor->open(&parent));
        editor->idle();
        editor->modalIdle();
        const int known = std::max(shape.countAtStart, 0);
        EXPECT_EQ(editor->synthCalls.parameterCount(), known);
        // The panel binds all its controls whatever the count; the synthesizer
        // is asked only about those it has.
        for (int index : {0, 39, 105, 106, 299, -1, INT_MIN, INT_MAX}) {
            editor->setParameter(index, 0.5f);
            editor->setParameter(index, std::nanf(""));
            const bool onThePanel = index >= 0 && index < parameterTableSize;
            EXPECT_EQ(editor->boundControl(index) != nullptr, onThePanel) << index;
        }
        editor->close();
        editor->close();
        ASSERT_TRUE(editor->open(&parent));
        delete editor;

        EXPECT_EQ(parent.window, nullptr);
        EXPECT_EQ(synth.idles, 1);
        EXPECT_EQ(synth.fillerCalls, 0) << "a call landed in an entry the editor does not use";
        for (int index : synth.askedIndexes) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, known);
        }
    }
}

// The count is the one reported when the editor was made: a synthesizer that
// grows later is still asked only about the parameters it had then.
TEST(HostileSynth, UnknownParametersAreNeverAskedAbout) {
    HostileSynth synth(40);
    int owner = 0;
    const SynthCalls calls(synth.asPlugin(), &owner);
    synth.parameterCount = 500;
    for (int index : {-1, 40, 105, 499, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(calls.isKnownParameter(index));
        EXPECT_EQ(calls.getParameterValue(index), 0.0f);
        calls.changeParameter(index, 0.5f);
        EXPECT_STREQ(calls.readParameterName(index).chars, "");
        EXPECT_STREQ(calls.readParameterDisplay(index).chars, "");
        EXPECT_STREQ(calls.choiceText(index, 0.5f).chars, "");
        EXPECT_EQ(calls.stepCount(index), 0);
        EXPECT_EQ(calls.defaultValue(index), 0.0f);
    }
    EXPECT_TRUE(synth.askedIndexes.empty());
    EXPECT_TRUE(synth.changes.empty());

    EXPECT_TRUE(calls.isKnownParameter(0));
    EXPECT_TRUE(calls.isKnownParameter(39));
    EXPECT_TRUE(std::isnan(calls.getParameterValue(39)));
    EXPECT_TRUE(std::isnan(calls.defaultValue(39)));
    calls.changeParameter(39, 0.25f);
    ASSERT_EQ(synth.changes.size(), 1u);
    EXPECT_EQ(synth.changes[0].index, 39);
    EXPECT_EQ(synth.changes[0].value, 0.25f);
    EXPECT_EQ(synth.askedIndexes, (std::vector<int>{39, 39, 39}));
}

// The synthesizer fills every byte of each buffer, its last one included.
TEST(HostileSynth, EveryTextEndsInsideItsBuffer) {
    HostileSynth synth(106);
    int owner = 0;
    const SynthCalls calls(synth.asPlugin(), &owner);
    const std::pair<const char*, std::function<SynthText()>> readers[] = {
        {"parameter name", [&] { return calls.readParameterName(5); }},
        {"parameter display", [&] { return calls.readParameterDisplay(5); }},
        {"program name", [&] { return calls.readProgramName(); }},
        {"program name at", [&] { return calls.readProgramNameAt(0, 127); }},
        {"info text", [&] { return calls.readInfoText(); }},
        {"choice text", [&] { return calls.choiceText(5, 0.25f); }},
        {"option name", [&] { return calls.optionName(3); }},
    };
    const std::string full(SynthTextSize - 1, 'x');
    for (const auto& [name, read] : readers) {
        EXPECT_EQ(std::string(read().chars), full) << name;
    }

    SynthText wave;
    EXPECT_EQ(calls.loadWave(wave), 0);
    EXPECT_EQ(std::string(wave.chars), std::string(WaveNameSize, 'x'));
}

TEST(HostileSynth, StepCountsAreNeverNegative) {
    struct Case {
        bool answers;
        std::int32_t minimum;
        std::int32_t maximum;
        int steps;
    };
    const Case cases[] = {
        {false, 0, 8, 0},
        {true, 0, 8, 8},
        {true, -5, 5, 10},
        {true, 10, 3, 0},
        {true, INT_MAX, INT_MIN, 0},
        {true, INT_MIN, INT_MAX, INT_MAX},
        {true, -1, INT_MAX, INT_MAX},
    };
    HostileSynth synth(106);
    int owner = 0;
    const SynthCalls calls(synth.asPlugin(), &owner);
    for (const Case& c : cases) {
        synth.answersProperties = c.answers;
        synth.stepMinimum = c.minimum;
        synth.stepMaximum = c.maximum;
        EXPECT_EQ(calls.stepCount(7), c.steps) << c.minimum << ".." << c.maximum;
    }
}

// Each operation lands in its own entry of the synthesizer's table.
TEST(HostileSynth, EachCallReachesItsEntry) {
    HostileSynth synth(106);
    synth.flags = 0x40;
    int owner = 0;
    const SynthCalls calls(synth.asPlugin(), &owner);
    EXPECT_EQ(synth.editor, &owner);
    EXPECT_EQ(synth.flags, 0x41) << "bit 0 set, the others kept";

    calls.selectProgram(77);
    EXPECT_EQ(calls.getProgramIndex(), 77);
    calls.synthIdle();
    calls.notifyDisplayChanged();
    EXPECT_EQ(calls.vendorCommand(CmdVoiceCount, 0), -7);
    EXPECT_EQ(calls.vendorCommand(CmdGetOption, 2), 0x7FFFFFFF);
    EXPECT_EQ(synth.idles, 1);
    EXPECT_EQ(synth.displayNotices, 1);
    EXPECT_EQ(synth.fillerCalls, 0);
}

TEST(HostileSynth, BoundControlStaysInsideTheTables) {
    HostileSynth synth(INT_MAX);
    SynthEditor editor(synth.asPlugin());
    auto* marker = reinterpret_cast<Control*>(&synth);
    editor.controls[0] = marker;
    editor.controls[parameterTableSize - 1] = marker;
    EXPECT_EQ(editor.boundControl(0), marker);
    EXPECT_EQ(editor.boundControl(parameterTableSize - 1), marker);
    for (int index : {-1, parameterTableSize, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(editor.boundControl(index), nullptr) << index;
    }
}

} // namespace

namespace {

struct StepShape {
    const char* name;
    bool answers;
    std::int32_t minimum;
    std::int32_t maximum;
};

const StepShape stepShapes[] = {
    {"no properties", false, 0, 0},
    {"one step", true, 0, 1},
    {"five steps", true, 0, 5},
    {"reversed bounds", true, 10, 3},
    {"the largest span", true, INT_MIN, INT_MAX},
};

// The page a control lies on, or -1 for the header.
int pageOf(const SynthEditor& editor, const View* control) {
    for (int page = 0; page < pageCount; ++page) {
        if (control->parent == editor.pages[page]) {
            return page;
        }
    }
    return -1;
}

HeadlessInput pointerAt(const HeadlessWindow* window, int x, int y, bool left) {
    HeadlessInput in = {};
    in.keys.leftButton = left;
    in.cursorX = window->rect.left + x;
    in.cursorY = window->rect.top + y;
    return in;
}

// A press at (x, y), one pass there, and the release at (toX, toY).
void pressAndRelease(HeadlessWindow* window, int x, int y, int toX, int toY) {
    const HeadlessInput later[] = {pointerAt(window, toX, toY, true), pointerAt(window, toX, toY, false)};
    window->setInput(pointerAt(window, x, y, true));
    window->setTimeline(later, 2);
    PointPayload pt = {x, y};
    window->inject(EvLeftDown, &pt);
}

} // namespace

// Every control of the panel used once against a synthesizer with too few
// parameters, unterminated texts, NaN values and each kind of odd step count:
// every choice's list opened and an item picked, every slider, knob and
// switch pressed, the options toggled, the program selector clicked.
TEST(HostileSynth, EveryControlOfThePanelWorksAgainstIt) {
    for (const StepShape& shape : stepShapes) {
        SCOPED_TRACE(shape.name);
        HostileSynth synth(40);
        synth.answersProperties = shape.answers;
        synth.stepMinimum = shape.minimum;
        synth.stepMaximum = shape.maximum;
        HeadlessParent parent;
        initHeadlessParent(parent, 800, 600);
        auto* editor = new SynthEditor(synth.asPlugin());
        ASSERT_TRUE(editor->open(&parent));
        editor->idle();
        HeadlessWindow* window = parent.window;

        for (int index = 0; index < parameterTableSize; ++index) {
            SCOPED_TRACE(index);
            Control* control = editor->boundControl(index);
            ASSERT_NE(control, nullptr);
            if (const int page = pageOf(*editor, control); page >= 0) {
                editor->showPage(page);
            }
            editor->idle();
            const Rect& b = control->bounds;
            const int x = (b.left + b.right) / 2;
            const int y = (b.top + b.bottom) / 2;
            // Into the list a choice opens, or a drag upwards for the rest.
            pressAndRelease(window, x, y, x, SynthEditor::isChoice(control) ? b.bottom + 4 : y - 8);
            editor->setParameter(index, std::nanf(""));
            editor->idle();
        }
        editor->showPage(3);
        for (int x : {26, 180, 334}) {
            for (int y : {336, 362}) {
                pressAndRelease(window, x, y, x, y);
            }
        }
        pressAndRelease(window, 300, 44, 300, 44); // the program selector
        pressAndRelease(window, 300, 44, 300, 44);
        editor->idle();
        editor->close();
        delete editor;
        EXPECT_EQ(synth.fillerCalls, 0);
        for (int index : synth.askedIndexes) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, 40);
        }
        EXPECT_FALSE(synth.changes.empty());
    }
}
