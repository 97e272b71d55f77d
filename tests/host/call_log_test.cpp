// The call log: one line per call into the synthesizer, in order, with its
// arguments and result, in memory and in the file the host names; the
// synthesizer's calls back into the editor and the host's own actions are
// marked as such.
#include "editor/editor_base.h"
#include "synth/reference_synth.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Stands in for the module's editor: registers itself as the editor does and
// remembers what the synthesizer tells it.
class RecordingEditor : public EditorInterface {
  public:
    RecordingEditor(SynthPlugin* synth, bool* deleted) : EditorInterface(synth), deleted(deleted) {
        synth->editor = this;
        synth->flags |= HasEditor;
    }
    ~RecordingEditor() override { *deleted = true; }
    bool getRect(EditorRect**) override { return false; }
    // Keeps parent even when opens is false; the return value alone tells the synthesizer that
    // opening was refused.
    bool open(void* parent) override {
        systemWindow = parent;
        return opens;
    }
    void close() override { systemWindow = nullptr; }
    void idle() override { ++idles; }
    void setParameter(int index, float value) override { received.emplace_back(index, value); }

    // Belongs to the test and must outlive the editor, whose destructor writes through it. That is
    // how a test sees the deletion without touching the freed object.
    bool* deleted;
    bool opens = true;
    int idles = 0;
    std::vector<std::pair<int, float>> received;
};

TEST(CallLog, OneLinePerCallWithArgumentsAndResult) {
    ReferenceSynth synth{SynthSettings{}};
    char text[SynthTextSize];
    // A value with no short decimal form: the log has to give it with nine significant digits,
    // 0.428571433.
    float itemValue = 3.0f / 7.0f;
    ChoiceTextRequest choice{text, 16, &itemValue};
    ParameterProperties properties;

    synth.getParameterValue(3);
    synth.changeParameter(41, 0.25f);
    synth.readParameterName(41, text);
    synth.readParameterDisplay(41, text);
    synth.vendorCommand(VendorTag, CmdChoiceText, reinterpret_cast<std::intptr_t>(&choice), 0);
    synth.vendorCommand(VendorTag, CmdVoiceCount, 0, 0);
    synth.readParameterProperties(16, &properties);
    synth.selectProgram(2);
    synth.getProgramIndex();
    // An index outside the programs: the failed call is logged too, with its false result and an
    // empty text.
    synth.readProgramNameAt(0, 200, text);
    // The same command under a foreign tag. Its number means nothing without VendorTag, so the log
    // gives tag and command as numbers instead of the name CmdVoiceCount.
    synth.vendorCommand(1, CmdVoiceCount, 0, 0);
    // No program folder is set here, so the load is answered with an error code, logged in
    // hexadecimal. With a folder holding a program, as in TextsAreQuotedWithEscapes, the same
    // command returns 0.
    synth.vendorCommand(VendorTag, CmdLoadInstrument, 0, 0);

    // Compares the whole log at once, so an extra, missing or reordered line fails as well. Calls
    // without a result, such as changeParameter, have no arrow.
    EXPECT_EQ(synth.callLog().lines(),
              (Lines{"getParameterValue(3) -> 0.5", "changeParameter(41, 0.25)",
                     "readParameterName(41) -> \"filter frequency\"", "readParameterDisplay(41) -> \"112 Hz\"",
                     "vendorCommand(CmdChoiceText, parameter 16, value 0.428571433) -> 1 \"square\"",
                     "vendorCommand(CmdVoiceCount) -> 0", "readParameterProperties(16) -> true 0..8",
                     "selectProgram(2)", "getProgramIndex() -> 2", "readProgramNameAt(0, 200) -> false \"\"",
                     "vendorCommand(tag 0x1, command 6) -> 0", "vendorCommand(CmdLoadInstrument) -> 0x4100"}));
}

// Two values the synthesizer can tell apart never share a line in the log.
TEST(CallLog, NumbersReadBackAsTheSameFloat) {
    // The values are ones that short formatting would merge with a neighbour. With six digits the
    // float just above 0.5, about 0.50000006, would print as 0.5, and 16777215 would read back as
    // 16777200.
    for (float value : {0.1f, 1.0f / 3.0f, std::nextafter(0.5f, 1.0f), 1e-7f, 16777215.0f}) {
        const std::string text = logNumber(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
    // Exact round trips must not cost readability: values with a short exact form are printed
    // without padding digits.
    EXPECT_EQ(logNumber(0.25f), "0.25");
    EXPECT_EQ(logNumber(1.0f), "1");
}

TEST(CallLog, IsWrittenThroughToTheFileTheHostNames) {
    TempFolder folder;
    SynthSettings settings;
    settings.callLogPath = folder / "calls.log";
    {
        ReferenceSynth synth(settings);
        synth.synthIdle();
        // The file is read while synth is still alive, so lines held back in a stream buffer until
        // its destructor would be missed.
        synth.notifyDisplayChanged();
        // Written as it happens, not when the synthesizer goes.
        EXPECT_EQ(folder.read("calls.log"), "synthIdle()\nnotifyDisplayChanged()\n");
    }
    // Uses the same path after the first synthesizer has gone; constructing the second is enough
    // to empty the file, before any call is made.
    ReferenceSynth next(settings);
    EXPECT_EQ(folder.read("calls.log"), "") << "a new synthesizer starts a new log";
}

TEST(CallLog, MemoryKeepsTheNewestLinesOfALongSession) {
    CallLog log("");
    for (std::size_t i = 0; i <= CallLog::MemoryLimit; ++i) {
        log.add(std::to_string(i));
    }
    EXPECT_LE(log.lines().size(), CallLog::MemoryLimit);
    EXPECT_EQ(log.lines().back(), std::to_string(CallLog::MemoryLimit));
    EXPECT_EQ(log.lines().front(), std::to_string(CallLog::MemoryLimit / 2));
}

TEST(CallLog, TextsAreQuotedWithEscapes) {
    TempFolder folder;
    // Once the C++ escapes are resolved the name is Say "hi" \o/, which has both characters the
    // log must escape. The log line puts a backslash before each quote and doubles the backslash.
    folder.write("program.vornprog", "vorn program\nversion 1\nname Say \"hi\" \\o/\n");
    SynthSettings settings;
    settings.programFolder = folder.path;
    ReferenceSynth synth(settings);
    ASSERT_EQ(synth.vendorCommand(VendorTag, CmdLoadInstrument, 0, 0), 0);
    // Drops the line of the load command, so that only the name query is left to compare.
    synth.clearCallLog();
    char text[SynthTextSize];
    synth.readProgramName(text);
    EXPECT_EQ(synth.callLog().lines(), Lines{"readProgramName() -> \"Say \\\"hi\\\" \\\\o/\""});
}

TEST(CallLog, EditorCallsAndHostActionsAreMarked) {
    ReferenceSynth synth{SynthSettings{}};
    bool deleted = false;
    // The constructor registers the editor with synth, and deleteEditor() later destroys it, so
    // the test must not delete it itself.
    auto* editor = new RecordingEditor(&synth, &deleted);

    // A change made through changeParameter is echoed to the editor, and the call's own line comes
    // before the callback it causes. The host's automation below takes the same way back, but its
    // line carries the host mark.
    synth.changeParameter(16, 1.0f);
    synth.automateParameter(41, 0.5f);
    synth.idleEditor();
    EXPECT_EQ(synth.callLog().lines(),
              (Lines{"changeParameter(16, 1)", "editor: setParameter(16, 1)", "host: automateParameter(41, 0.5)",
                     "editor: setParameter(41, 0.5)", "editor: idle()"}));
    EXPECT_EQ(editor->received, (std::vector<std::pair<int, float>>{{16, 1.0f}, {41, 0.5f}}));
    EXPECT_EQ(editor->idles, 1);

    synth.deleteEditor();
    EXPECT_TRUE(deleted);
    // Deleting has to undo both halves of the registration, the pointer and the flag.
    EXPECT_EQ(synth.editor, nullptr);
    EXPECT_EQ(synth.flags & HasEditor, 0);
}

TEST(CallLog, ASelectedProgramReachesEveryControlOfTheEditor) {
    ReferenceSynth synth{SynthSettings{}};
    bool deleted = false;
    auto* editor = new RecordingEditor(&synth, &deleted);
    synth.hostSelectProgram(40);
    // Has to stop the test on failure, since the loop below indexes received up to ParameterCount.
    ASSERT_EQ(editor->received.size(), static_cast<std::size_t>(ParameterCount));
    for (int i = 0; i < ParameterCount; ++i) {
        EXPECT_EQ(editor->received[i].first, i);
        EXPECT_FLOAT_EQ(editor->received[i].second, synth.engine().value(i));
    }
    // The host's action is logged before the setParameter calls it causes, so it stays the first
    // line.
    EXPECT_EQ(synth.callLog().lines().front(), "host: selectProgram(40)");
    EXPECT_EQ(synth.engine().currentProgram(), 40);
    synth.deleteEditor();
}

TEST(CallLog, AVoiceModeChangeAlsoRenamesTheGlideLogicValue) {
    ReferenceSynth synth{SynthSettings{}};
    bool deleted = false;
    auto* editor = new RecordingEditor(&synth, &deleted);
    synth.changeParameter(VoiceModeParameter, 0.0f);
    // One change gives two callbacks, the changed parameter first. The second carries the value
    // the engine holds for GlideLogicParameter, which makes the editor show that control again
    // under its new name.
    EXPECT_EQ(editor->received,
              (std::vector<std::pair<int, float>>{{VoiceModeParameter, 0.0f},
                                                  {GlideLogicParameter, synth.engine().value(GlideLogicParameter)}}));
    synth.deleteEditor();
}

TEST(CallLog, OpeningTheEditorTellsItEveryValue) {
    ReferenceSynth synth{SynthSettings{}};
    EXPECT_FALSE(synth.openEditor(nullptr)) << "no editor registered yet";
    bool deleted = false;
    auto* editor = new RecordingEditor(&synth, &deleted);
    // Only the address matters: it serves as a recognizable window handle and is never used as a
    // window.
    int parent = 0;

    editor->opens = false;
    EXPECT_FALSE(synth.openEditor(&parent));
    // The values are sent only after open() has succeeded, so a refused opening leaves the editor
    // untold.
    EXPECT_TRUE(editor->received.empty());

    editor->opens = true;
    ASSERT_TRUE(synth.openEditor(&parent));
    EXPECT_EQ(editor->systemWindow, &parent);
    EXPECT_EQ(editor->received.size(), static_cast<std::size_t>(ParameterCount));
    synth.closeEditor();
    EXPECT_EQ(editor->systemWindow, nullptr);
    EXPECT_EQ(synth.callLog().lines().back(), "editor: close()");
    synth.deleteEditor();
}

// What happens outside the synthesizer joins the log in the order it
// happened: the source's lines land before the call that came after them.
TEST(CallLog, LinesFromTheSourceComeBeforeTheNextCall) {
    TempFolder folder;
    SynthSettings settings;
    settings.callLogPath = folder / "calls.log";
    ReferenceSynth synth(settings);
    Lines outside;
    // The source hands over its lines and clears them, so each is logged once however often the
    // synthesizer asks.
    synth.setLogSource([&outside](Lines& out) {
        out.insert(out.end(), outside.begin(), outside.end());
        outside.clear();
    });
    synth.synthIdle();
    // Both lines are waiting when the next call arrives, and have to be logged ahead of it in
    // their own order.
    outside = {"screen: present(0, 0, 10, 10)", "screen: present(5, 5, 6, 6)"};
    synth.notifyDisplayChanged();
    outside = {"screen: present(1, 2, 3, 4)"};
    // Fetches the waiting line without a call to trigger it; the second fetch finds outside empty
    // and must add nothing.
    synth.takeLogSource();
    synth.takeLogSource();
    // The source refers to outside, which is destroyed before synth because it is declared later,
    // so it is taken off while both still exist. The last synthIdle() then logs its own line
    // alone.
    synth.setLogSource({});
    synth.synthIdle();
    const Lines expected = {"synthIdle()",
                            "screen: present(0, 0, 10, 10)",
                            "screen: present(5, 5, 6, 6)",
                            "notifyDisplayChanged()",
                            "screen: present(1, 2, 3, 4)",
                            "synthIdle()"};
    EXPECT_EQ(synth.callLog().lines(), expected);
    std::string file;
    for (const std::string& line : expected) {
        file += line + "\n";
    }
    // The file must hold the source's lines at the same places as the log in memory, not only the
    // synthesizer's calls.
    EXPECT_EQ(folder.read("calls.log"), file);
}

} // namespace
