// The reference synthesizer as an LV2 instrument: its parameters are control
// inputs, MIDI notes take voices as the reference synthesizer counts them,
// the voice count and the highlight go out as controls. It has no sound
// engine, so its audio output plays silence.
#include "lv2/lv2_features.h"
#include "lv2/plugin_ports.h"
#include "synth/synth_engine.h"

#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/log/logger.h>
#include <lv2/midi/midi.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// MIDI controllers that end every note.
constexpr std::uint8_t AllSoundOff = 120;
constexpr std::uint8_t AllNotesOff = 123;

struct Plugin {
    explicit Plugin(const LV2_URID_Map* map, LV2_Log_Log* log)
        : engine(SynthSettings{}), midiEvent(map->map(map->handle, LV2_MIDI__MidiEvent)) {
        lv2_log_logger_init(&logger, const_cast<LV2_URID_Map*>(map), log);
        for (int index = 0; index < ParameterCount; ++index) {
            seen[static_cast<std::size_t>(index)] = parameterInfo(index).defaultValue;
            symbols[static_cast<std::size_t>(index)] = parameterSymbol(index);
            engine.setValue(index, parameterInfo(index).defaultValue);
        }
    }

    void followParameters();
    void followMidi();
    void followMessage(const std::uint8_t* message);
    void run(std::uint32_t frames);

    SynthEngine engine;
    LV2_URID midiEvent;
    LV2_Log_Logger logger{};
    std::array<const float*, ParameterCount> controls{};
    // The value of each parameter as last seen on its port.
    std::array<float, ParameterCount> seen{};
    // Made once, so that tracing allocates nothing in the audio thread.
    std::array<std::string, ParameterCount> symbols;
    const LV2_Atom_Sequence* midiIn = nullptr;
    float* voiceCount = nullptr;
    float* voiceHighlight = nullptr;
    float* audioOut = nullptr;
};

// Each change is traced, so that a host's trace (jalv -t) shows what the
// plug-in received.
void Plugin::followParameters() {
    for (int index = 0; index < ParameterCount; ++index) {
        const float* port = controls[static_cast<std::size_t>(index)];
        if (!port) {
            continue;
        }
        const float value = *port;
        float& last = seen[static_cast<std::size_t>(index)];
        // A NaN would count as a change on every cycle.
        if (value == last || std::isnan(value)) {
            continue;
        }
        last = value;
        engine.setValue(index, value);
        lv2_log_trace(&logger, "vorn: parameter %d %s = %.9g\n", index,
                      symbols[static_cast<std::size_t>(index)].c_str(), static_cast<double>(value));
    }
}

// Walked with copies of each header rather than the atom macros: a host's
// buffer need not be aligned as the macros' loads want, and no event may
// reach past the size the sequence gives.
void Plugin::followMidi() {
    if (!midiIn) {
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(midiIn);
    LV2_Atom sequence;
    std::memcpy(&sequence, bytes, sizeof sequence);
    const std::size_t end = sizeof sequence + sequence.size;
    std::size_t at = sizeof(LV2_Atom_Sequence);
    while (at + sizeof(LV2_Atom_Event) <= end) {
        LV2_Atom_Event event;
        std::memcpy(&event, bytes + at, sizeof event);
        const std::size_t body = at + sizeof event;
        if (event.body.size > end - body) {
            break;
        }
        if (event.body.type == midiEvent && event.body.size >= 3) {
            followMessage(bytes + body);
        }
        at += lv2_atom_pad_size(static_cast<std::uint32_t>(sizeof event + event.body.size));
    }
}

void Plugin::followMessage(const std::uint8_t* message) {
    const int note = message[1] & 0x7F;
    switch (lv2_midi_message_type(message)) {
    case LV2_MIDI_MSG_NOTE_ON:
        if (message[2] != 0) {
            engine.voices().noteOn(note);
            break;
        }
        [[fallthrough]];
    case LV2_MIDI_MSG_NOTE_OFF:
        engine.voices().noteOff(note);
        break;
    case LV2_MIDI_MSG_CONTROLLER:
        if (message[1] == AllSoundOff || message[1] == AllNotesOff) {
            engine.voices().allNotesOff();
        }
        break;
    default:
        break;
    }
}

void Plugin::run(std::uint32_t frames) {
    followParameters();
    followMidi();
    const VoiceActivity& voices = engine.voices();
    if (voiceCount) {
        *voiceCount = static_cast<float>(voices.voiceCount());
    }
    if (voiceHighlight) {
        *voiceHighlight = voices.atLimit() && voices.voiceCount() > 0 ? 1.0f : 0.0f;
    }
    if (audioOut) {
        std::fill_n(audioOut, frames, 0.0f);
    }
}

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*,
                       const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    auto* log = static_cast<LV2_Log_Log*>(const_cast<void*>(findFeature(features, LV2_LOG__log)));
    if (!map) {
        return nullptr;
    }
    return new (std::nothrow) Plugin(map, log);
}

void connectPort(LV2_Handle handle, std::uint32_t port, void* data) {
    auto* plugin = static_cast<Plugin*>(handle);
    if (port < static_cast<std::uint32_t>(ParameterCount)) {
        plugin->controls[port] = static_cast<const float*>(data);
        return;
    }
    switch (static_cast<int>(port)) {
    case PortMidiIn:
        plugin->midiIn = static_cast<const LV2_Atom_Sequence*>(data);
        break;
    case PortVoiceCount:
        plugin->voiceCount = static_cast<float*>(data);
        break;
    case PortVoiceHighlight:
        plugin->voiceHighlight = static_cast<float*>(data);
        break;
    case PortAudioOut:
        plugin->audioOut = static_cast<float*>(data);
        break;
    default:
        break;
    }
}

void run(LV2_Handle handle, std::uint32_t frames) {
    static_cast<Plugin*>(handle)->run(frames);
}

void deactivate(LV2_Handle handle) {
    static_cast<Plugin*>(handle)->engine.voices().allNotesOff();
}

void cleanup(LV2_Handle handle) {
    delete static_cast<Plugin*>(handle);
}

const LV2_Descriptor descriptor = {
    pluginUri, instantiate, connectPort, nullptr, run, deactivate, cleanup, nullptr,
};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}
