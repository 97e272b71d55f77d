// The header following the synthesizer on every idle: the voice count and
// its highlight, the current program, and nothing at all when nothing
// changed.
#include <gtest/gtest.h>

#include <climits>

#include "header_fixture.h"
#include "widgets/popup_button.h"

namespace {

// Whether a present since the last clearing covered the pixel (x, y).
bool presentedOver(HeadlessWindow* window, int x, int y) {
    for (int i = 0; i < window->presentedCount(); ++i) {
        const PresentedRect r = window->presented(i);
        if (r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1) {
            return true;
        }
    }
    return false;
}

class IdleRefresh : public testing::Test {
  protected:
    // An idle after the header has settled.
    Lines idleCalls() {
        header.synth->idleEditor();
        header.window()->clearPresented();
        header.synth->clearCallLog();
        header.synth->idleEditor();
        return header.synth->callLog().lines();
    }
    Label* voices() const { return header.editor->voicesLabel; }

    HeaderFixture header;
};

TEST_F(IdleRefresh, NothingChangedMeansThreeQuestionsAndNothingShown) {
    EXPECT_EQ(idleCalls(), (Lines{"editor: idle()", "vendorCommand(CmdVoiceCount) -> 0",
                                  "vendorCommand(CmdVoiceHighlight) -> 0", "getProgramIndex() -> 0"}));
    EXPECT_EQ(header.window()->presentedCount(), 0);
    EXPECT_FALSE(voices()->dirty);
}

TEST_F(IdleRefresh, TheCountIsWrittenOnlyWhenItChanges) {
    header.synth->noteOn(60);
    header.synth->idleEditor();
    EXPECT_EQ(HeaderFixture::text(voices()), "1");
    EXPECT_TRUE(presentedOver(header.window(), 480, 44));
    idleCalls();
    EXPECT_EQ(header.window()->presentedCount(), 0);
}

// No count the synthesizer may answer overruns the text, and each shows in
// full in the label's copy (the label clips what does not fit its width).
TEST_F(IdleRefresh, AnyCountIsFormattedSafely) {
    for (const int count : {-99, 999, 1000, -100, INT_MAX, INT_MIN}) {
        header.synth->forceResult(CmdVoiceCount, count);
        header.synth->idleEditor();
        EXPECT_EQ(HeaderFixture::text(voices()), std::to_string(count));
        EXPECT_EQ(header.editor->lastVoiceCount, count);
    }
}

TEST_F(IdleRefresh, TheHighlightRecoloursTheCountWithoutRewritingIt) {
    EXPECT_EQ(voices()->textColor, 0xFFCCCCCCu);
    idleCalls();
    header.synth->forceResult(CmdVoiceHighlight, 1);
    header.synth->clearCallLog();
    header.synth->idleEditor();
    EXPECT_EQ(header.synth->callLog().lines().size(), 4u) << "still only the three questions";
    EXPECT_EQ(voices()->textColor, 0xFF4073BFu);
    EXPECT_EQ(HeaderFixture::text(voices()), "0");
    EXPECT_TRUE(presentedOver(header.window(), 480, 44));
    header.synth->forceResult(CmdVoiceHighlight, 0);
    header.synth->idleEditor();
    EXPECT_EQ(voices()->textColor, 0xFFCCCCCCu);
}

TEST_F(IdleRefresh, AProgramChangedByTheSynthesizerReachesNumberNameAndSelector) {
    header.synth->hostSelectProgram(4);
    header.synth->idleEditor();
    header.synth->hostSelectProgram(9);
    header.synth->idleEditor();
    EXPECT_EQ(HeaderFixture::text(header.editor->programNumberLabel), "10");
    EXPECT_EQ(HeaderFixture::text(header.editor->programNameLabel), header.synth->engine().programName(9));
    EXPECT_EQ(header.editor->programSelector->getValue(), 9.0f);
    EXPECT_EQ(header.editor->lastProgram, 9);
}

TEST_F(IdleRefresh, AClosedEditorFollowsTheProgramAndDrawsNothing) {
    header.synth->closeEditor();
    header.synth->hostSelectProgram(77);
    header.synth->clearCallLog();
    header.synth->idleEditor();
    EXPECT_EQ(header.synth->callLog().lines(),
              (Lines{"editor: idle()", "getProgramIndex() -> 77", "getProgramIndex() -> 77"}));
    EXPECT_EQ(header.editor->lastProgram, 77);
    header.synth->openEditor(&header.parent);
    header.synth->idleEditor();
    EXPECT_EQ(HeaderFixture::text(header.editor->programNumberLabel), "78");
}

TEST_F(IdleRefresh, AReopenedEditorShowsTheVoicesStillSounding) {
    header.synth->noteOn(60);
    header.synth->idleEditor();
    header.synth->closeEditor();
    header.synth->openEditor(&header.parent);
    header.synth->idleEditor();
    EXPECT_EQ(HeaderFixture::text(voices()), "1");
}

// While a knob is held its tracking loop idles the editor, so a voice that
// starts mid-drag is shown before the button is let go.
TEST(IdleRefreshDuringDrag, TheVoiceCountIsRepaintedWhileAKnobIsHeld) {
    struct NoteMidDrag : ReferenceSynth {
        using ReferenceSynth::ReferenceSynth;
        void synthIdle() override {
            ReferenceSynth::synthIdle();
            if (!window) {
                return;
            }
            ++passes;
            if (passes == 3) {
                window->clearPresented();
                noteOn(60);
            }
            if (passes == 6) {
                shownWhileHeld = presentedOver(window, 480, 44);
            }
        }
        HeadlessWindow* window = nullptr;
        int passes = 0;
        bool shownWhileHeld = false;
    };
    NoteMidDrag* synth = nullptr;
    HeaderFixture header({}, [&synth](SynthSettings settings) -> std::unique_ptr<ReferenceSynth> {
        auto made = std::make_unique<NoteMidDrag>(settings);
        synth = made.get();
        return made;
    });
    synth->window = header.window();
    // The amp knob, dragged up a few pixels a pass.
    std::vector<std::pair<int, int>> path;
    for (int i = 0; i < 10; ++i) {
        path.push_back({151, 102 - i});
    }
    header.press(151, 102, path);
    EXPECT_GE(synth->passes, 6);
    EXPECT_TRUE(synth->shownWhileHeld);
    EXPECT_EQ(HeaderFixture::text(header.editor->voicesLabel), "1");
}

} // namespace
