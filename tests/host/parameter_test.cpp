// The reference synthesizer's parameters as the editor reads them: names,
// display texts, step counts, choice item texts and defaults, and the limits
// the editor's controls put on them.
#include "synth/parameter_display.h"
#include "synth/reference_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// Parameters the editor's panel shows as knobs, choices and switches; every
// other panel parameter is a slider.
const std::set<int> knobs = {0, 2, 3, 4, 5, 6};
const std::set<int> choices = {1, 7, 9, 10, 15, 16, 23, 39, 40, 51, 55, 64, 71, 75, 77, 80, 83, 85, 88, 97};
const std::set<int> switches = {34, 36, 37, 65, 72, 78, 86};
// Indexes 0 to 105 are on the panel. Less 6 knobs, 20 choices and 7 switches, that leaves 73
// sliders. A parameter moved to another kind of control has to move between the sets above.
constexpr int PanelParameters = 106;

// GoogleTest builds a new fixture, and so a new synthesizer, for each test, so values set in one
// test do not reach the next. The helpers wrap the calls that answer through a buffer or a
// pointer.
class Parameters : public ::testing::Test {
  protected:
    // The maximum is one past the last step: bounds of 0 and 8 mean 8 steps. The bounds are read
    // only when the call succeeds; a refusal counts as no steps.
    int steps(int index) {
        ParameterProperties properties;
        return synth.readParameterProperties(index, &properties) ? properties.maximum - properties.minimum : 0;
    }

    // The synthesizer gives the text of the value it holds, so the value is set first and stays
    // set afterwards. The zeroed buffer reads as an empty string if nothing is written.
    std::string display(int index, float value) {
        synth.changeParameter(index, value);
        char text[SynthTextSize] = {};
        synth.readParameterDisplay(index, text);
        return text;
    }

    // The value travels in the request and not through `changeParameter`, so an item can be named
    // without being selected. The request's address is passed as an integer, and the locals it
    // points to outlive the call.
    std::string choiceText(int index, float value) {
        char text[SynthTextSize] = {};
        ChoiceTextRequest request{text, index, &value};
        synth.vendorCommand(VendorTag, CmdChoiceText, reinterpret_cast<std::intptr_t>(&request), 0);
        return text;
    }

    float defaultValue(int index) {
        // The zero is what an unanswered request returns; the test of unknown indexes relies on
        // it.
        float value = 0.0f;
        DefaultValueRequest request{index, &value};
        synth.vendorCommand(VendorTag, CmdDefaultValue, reinterpret_cast<std::intptr_t>(&request), 0);
        return value;
    }

    ReferenceSynth synth{SynthSettings{}};
};

TEST_F(Parameters, ThePanelsParametersAreCountedAndUniquelyNamed) {
    // The synthesizer may have parameters beyond the panel's, and the loop below holds their names
    // to the same rule.
    ASSERT_GE(synth.parameterCount, PanelParameters);
    std::set<std::string> names;
    for (int i = 0; i < synth.parameterCount; ++i) {
        char name[SynthTextSize] = {};
        synth.readParameterName(i, name);
        EXPECT_GT(std::strlen(name), 0u) << i;
        EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
    }
}

// The table keeps to the step counts its controls were made for: choices of
// 2 to 15 items, switches of 2, continuous knobs, and sliders with no steps,
// 2, or 16 and more; the glide logic's list is the editor's own three items.
TEST_F(Parameters, StepCountsSuitTheControlsThatShowThem) {
    for (int i = 0; i < PanelParameters; ++i) {
        const int n = steps(i);
        // Tested before the sets, so that the exact count of 3 applies and not the wider range for
        // choices.
        if (i == GlideLogicParameter) {
            EXPECT_EQ(n, 3);
        } else if (choices.count(i)) {
            EXPECT_TRUE(n >= 2 && n <= 15) << i << " has " << n;
        } else if (switches.count(i)) {
            EXPECT_EQ(n, 2) << i;
        } else if (knobs.count(i)) {
            EXPECT_EQ(n, 0) << i;
        } else {
            // A slider with 3 to 15 steps fails here, since counts in that range belong to
            // choices.
            EXPECT_TRUE(n == 0 || n == 2 || n >= 16) << "slider " << i << " has " << n;
        }
    }
}

TEST_F(Parameters, ChoiceItemsAreNamedDistinctlyAndMatchTheDisplay) {
    for (const int index : choices) {
        const int n = steps(index);
        std::set<std::string> items;
        for (int i = 0; i < n; ++i) {
            // The editor computes an item's value in double precision.
            const auto value = static_cast<float>(static_cast<double>(i) / (n - 1));
            const std::string item = choiceText(index, value);
            EXPECT_FALSE(item.empty()) << index << " item " << i;
            EXPECT_TRUE(items.insert(item).second) << index << " repeats " << item;
            // Compares the two ways to a text, by request and by stored value. It also stores the
            // value that the next check reads back.
            EXPECT_EQ(display(index, value), item) << index;
            // What the editor's choice shows back: (n − 1) × value is the item.
            EXPECT_FLOAT_EQ((n - 1) * synth.getParameterValue(index), static_cast<float>(i));
        }
    }
}

struct DisplayCase {
    int index;
    float value;
    const char* text;
};

class DisplayTexts : public Parameters, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayTexts, ReadAsAUserExpects) {
    EXPECT_EQ(display(GetParam().index, GetParam().value), GetParam().text)
        << "parameter " << GetParam().index << " at " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DisplayTexts,
    ::testing::Values(
        DisplayCase{0, 0.0f, "-inf dB"}, DisplayCase{0, 0.5f, "-6.0 dB"}, DisplayCase{0, 0.70710678f, "0.0 dB"},
        DisplayCase{4, 0.5f, "center"}, DisplayCase{4, 0.0f, "L 100"}, DisplayCase{4, 0.75f, "R 50"},
        DisplayCase{17, 0.75f, "+50 %"}, DisplayCase{17, 0.25f, "-50 %"}, DisplayCase{17, 0.5f, "0 %"},
        DisplayCase{33, 0.8f, "80 %"}, DisplayCase{27, 0.5f, "0 st"}, DisplayCase{27, 31.0f / 48.0f, "+7 st"},
        DisplayCase{90, 0.0f, "-24 st"}, DisplayCase{93, 1.0f, "24 st"}, DisplayCase{28, 0.6f, "+20 ct"},
        DisplayCase{41, 0.0f, "20.0 Hz"}, DisplayCase{41, 0.5f, "632 Hz"}, DisplayCase{41, 1.0f, "20.00 kHz"},
        DisplayCase{73, 0.0f, "0.02 Hz"}, DisplayCase{59, 0.0f, "0.00 ms"}, DisplayCase{59, 0.5f, "1.25 s"},
        DisplayCase{105, 1.0f, "500 ms"}, DisplayCase{16, 0.0f, "sine"}, DisplayCase{16, 1.0f, "wave"},
        DisplayCase{39, 4.0f / 7.0f, "bandpass"}, DisplayCase{34, 0.0f, "off"}, DisplayCase{34, 1.0f, "on"},
        DisplayCase{89, 0.0f, "mono"}, DisplayCase{89, 0.1f, "poly 2"}, DisplayCase{89, 1.0f, "poly 32"},
        DisplayCase{94, 0.0f, "pitch"}, DisplayCase{94, 0.3f, "pitch 70 / filter 30"}, DisplayCase{98, 1.0f, "filter"},
        DisplayCase{101, 0.0f, "1 voice"}, DisplayCase{101, 1.0f, "16 voices"}, DisplayCase{106, 2.0f, "100 %"}));

TEST_F(Parameters, GlideLogicNamesFollowTheVoiceMode) {
    synth.changeParameter(VoiceModeParameter, 0.0f);
    EXPECT_EQ(choiceText(GlideLogicParameter, 0.0f), "Normal");
    EXPECT_EQ(display(GlideLogicParameter, 0.5f), "Fingered");
    EXPECT_EQ(choiceText(GlideLogicParameter, 1.0f), "Afingered");
    // The same three positions now have other names, so item texts read before a change of voice
    // mode cannot be reused after it.
    synth.changeParameter(VoiceModeParameter, 0.1f);
    EXPECT_EQ(choiceText(GlideLogicParameter, 0.0f), "Follow");
    EXPECT_EQ(display(GlideLogicParameter, 0.5f), "Retain");
    EXPECT_EQ(choiceText(GlideLogicParameter, 1.0f), "Voice");
}

TEST_F(Parameters, PropertiesGiveStepBoundsOnlyForSteppedParameters) {
    ParameterProperties properties;
    // Fills the bounds with a pattern, so that the minimum of 0 passes only if the call wrote it.
    std::memset(&properties, 0xAB, sizeof properties);
    ASSERT_TRUE(synth.readParameterProperties(16, &properties));
    EXPECT_EQ(properties.minimum, 0);
    EXPECT_EQ(properties.maximum, 8);
    // Both ends count: -24 to +24 semitones are 49 steps.
    EXPECT_EQ(steps(27), 49);
    EXPECT_EQ(steps(41), 0);
    EXPECT_FALSE(synth.readParameterProperties(-1, &properties));
    EXPECT_FALSE(synth.readParameterProperties(ParameterCount, &properties));
}

TEST_F(Parameters, DefaultsAreAnsweredAndUnknownIndexesLeaveThePresetZero) {
    EXPECT_FLOAT_EQ(defaultValue(0), 0.6f);
    EXPECT_FLOAT_EQ(defaultValue(27), 0.5f);
    EXPECT_FLOAT_EQ(defaultValue(39), 1.0f / 7.0f);
    EXPECT_FLOAT_EQ(defaultValue(ParameterCount), 0.0f);
    for (const int index : choices) {
        // A default has to fall on an item. For parameter 39, 1/7 × (8 - 1) = 1, the second item;
        // the tolerance covers float rounding.
        const float position = defaultValue(index) * static_cast<float>(steps(index) - 1);
        EXPECT_NEAR(position, std::round(position), 1e-5) << "default of choice " << index;
    }
}

TEST_F(Parameters, ValuesAreClampedAndNonsenseIgnored) {
    synth.changeParameter(41, 0.3f);
    // NaN compares false with every number, so clamping by comparisons alone need not catch it.
    // The earlier 0.3 has to survive.
    synth.changeParameter(41, std::nanf(""));
    EXPECT_FLOAT_EQ(synth.getParameterValue(41), 0.3f);
    synth.changeParameter(41, -2.0f);
    EXPECT_FLOAT_EQ(synth.getParameterValue(41), 0.0f);
    synth.changeParameter(ParameterCount, 0.5f);
    EXPECT_FLOAT_EQ(synth.getParameterValue(ParameterCount), 0.0f);
    // Starts with some text, so that the empty result shows that the call cleared the buffer even
    // for a bad index.
    char text[SynthTextSize] = "x";
    synth.readParameterDisplay(-1, text);
    EXPECT_STREQ(text, "");
}

} // namespace
