/*
 * Formats a parameter's value as display text. displayText clamps the value and picks a helper by
 * the parameter's format; the helpers scale the value, round it and choose a unit or wording. The
 * voice mode formulas are shared: polyphonyOf serves the voice mode's own text, and glideLogicItem
 * picks names by the same 0.1 threshold between mono and poly.
 */
#include "synth/parameter_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string formatInt(const char* pattern, long value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

long percentOf(float value) {
    return std::lround(value * 100.0f);
}
// Maps 0…1 to -100…100 with the middle at zero: 0.25 gives -50, 0.5 gives 0.
long bipolarOf(float value) {
    return std::lround((value * 2.0f - 1.0f) * 100.0f);
}

// Zero is handled apart because %+ld would print it as "+0".
std::string signedPercent(long amount) {
    return amount == 0 ? "0 %" : formatInt("%+ld %%", amount);
}

std::string frequencyText(double hz) {
    if (hz < 1.0) {
        return format("%.2f Hz", hz);
    }
    if (hz < 100.0) {
        return format("%.1f Hz", hz);
    }
    if (hz < 1000.0) {
        return format("%.0f Hz", hz);
    }
    return format("%.2f kHz", hz / 1000.0);
}

std::string timeText(double ms) {
    if (ms < 10.0) {
        return format("%.2f ms", ms);
    }
    if (ms < 1000.0) {
        return format("%.0f ms", ms);
    }
    return format("%.2f s", ms / 1000.0);
}

// The gain is twice the square of the value: 1 gives 2, shown as "+6.0 dB", and 0.5 gives 0.5,
// shown as "-6.0 dB". Unity lies near 0.707.
std::string decibelText(float value) {
    const double gain = 2.0 * value * value;
    // The logarithm of zero has no finite result, so silence gets its own text.
    if (gain <= 0.0) {
        return "-inf dB";
    }
    const double db = 20.0 * std::log10(gain);
    // Anything that would round to zero is caught here, or it would print as "+0.0" or "-0.0".
    return std::fabs(db) < 0.05 ? "0.0 dB" : format("%+.1f dB", db);
}

std::string panText(float value) {
    const long pan = bipolarOf(value);
    if (pan == 0) {
        return "center";
    }
    // The letter carries the side, so the number loses its sign: 0.25 reads "L 50".
    return formatInt(pan < 0 ? "L %ld" : "R %ld", std::labs(pan));
}

// The unit holds two names split by a slash. With "A/B", 0.25 reads "A 75 / B 25"; a share that
// rounds to 0 or 100 shows one name alone.
std::string routeText(const ParameterInfo& info, float value) {
    const std::size_t slash = info.unit.find('/');
    const std::string first = info.unit.substr(0, slash);
    const std::string second = info.unit.substr(slash + 1);
    const long toSecond = percentOf(value);
    if (toSecond == 0) {
        return first;
    }
    if (toSecond == 100) {
        return second;
    }
    return first + " " + std::to_string(100 - toSecond) + " / " + second + " " +
           std::to_string(toSecond);
}

std::string integerText(const ParameterInfo& info, float value) {
    // Steps are counted up from the low end, so a low of -12 at position 0 shows -12, and at
    // position 19 shows +7.
    const long number = std::lround(info.low) + stepPosition(info, value);
    // A plus sign appears only where the range reaches below zero, to set positive values apart
    // from negative ones.
    const bool isSigned = info.low < 0.0f;
    std::string text = isSigned && number != 0 ? formatInt("%+ld", number) : std::to_string(number);
    // Counted things take a plural; units such as "st" do not.
    const bool plural = info.unit == "voice" && number != 1;
    return text + " " + info.unit + (plural ? "s" : "");
}

} // namespace

// Below 0.1 is mono; the rest of the range spreads over 2 to 32 voices. For example 0.55 is
// halfway, 15 of 30 steps, and gives 17.
int polyphonyOf(float voiceMode) {
    if (voiceMode < 0.1f) {
        return 1;
    }
    return 2 + static_cast<int>(std::lround((voiceMode - 0.1f) / 0.9f * 30.0f));
}

std::string glideLogicItem(int position, float voiceMode) {
    static const char* const names[] = {"Follow",   "Normal", "Retain",
                                        "Fingered", "Voice",  "Afingered"};
    const int item = std::clamp(position, 0, 2);
    // Names lie in pairs, poly first and mono second: position 1 picks index 2, "Retain", in poly
    // and index 3, "Fingered", in mono.
    return names[2 * item + (voiceMode >= 0.1f ? 0 : 1)];
}

std::string displayText(const ParameterInfo& info, float value, float voiceMode) {
    // The scaling below counts on 0…1; a value outside it would give percentages or voice counts
    // beyond their range.
    value = std::clamp(value, 0.0f, 1.0f);
    switch (info.format) {
    case ValueFormat::Percent:
        return std::to_string(percentOf(value)) + " %";
    case ValueFormat::BipolarPercent:
        return signedPercent(bipolarOf(value));
    case ValueFormat::Pan:
        return panText(value);
    case ValueFormat::Cents: {
        const long cents = bipolarOf(value);
        return (cents == 0 ? std::string("0") : formatInt("%+ld", cents)) + " ct";
    }
    case ValueFormat::Integer:
        return integerText(info, value);
    case ValueFormat::Frequency:
        // Equal moves multiply the frequency by equal factors: from 20 to 20000, the value 0.5
        // gives about 632 Hz. Low must not be zero, as it is the divisor.
        return frequencyText(info.low * std::pow(static_cast<double>(info.high) / info.low, value));
    case ValueFormat::Time:
        // The cube gives short times most of the travel: with a high of 1000, the value 0.5 gives
        // 125 ms. Low plays no part here.
        return timeText(static_cast<double>(info.high) * value * value * value);
    case ValueFormat::Decibels:
        return decibelText(value);
    case ValueFormat::Route:
        return routeText(info, value);
    case ValueFormat::VoiceMode:
        return value < 0.1f ? "mono" : "poly " + std::to_string(polyphonyOf(value));
    case ValueFormat::Choice:
        // Items must hold an entry for every position stepPosition can return, since the index is
        // not checked.
        return info.items[static_cast<std::size_t>(stepPosition(info, value))];
    case ValueFormat::GlideLogic:
        return glideLogicItem(stepPosition(info, value), voiceMode);
    case ValueFormat::Switch:
        return value >= 0.5f ? "on" : "off";
    }
    return {};
}
