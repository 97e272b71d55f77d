// Writes the bundle's description, manifest.ttl and vorn.ttl, into the folder
// given: every parameter's port comes from the reference synthesizer's table.
//
//     vorn-lv2-ttl FOLDER
#include "lv2/plugin_ports.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* prefixes = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                                 "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                 "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
                                 "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                 "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
                                 "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                                 "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                 "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                 "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                                 "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A Turtle decimal: 9 significant digits, so every float reads back exactly,
// and always a point, since "1" alone would be an integer.
std::string decimal(float value) {
    // The longest result has the form of -1.23456789e-38, 15 characters, so 32 hold it with its
    // ending null.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string number(text);
    // 1 becomes 1.0 and 0.5 stays. A number with an exponent, such as 1e-05, is left alone too,
    // since 1e-05.0 would not parse.
    if (number.find_first_of(".e") == std::string::npos) {
        number += ".0";
    }
    return number;
}

// Makes a Turtle string literal: 5" pipe comes out as "5\" pipe". Line breaks are copied as they
// are, and a literal in single quote marks may not hold one, so the text must be one line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out + "\"";
}

// Writes one port without a separator after it; the caller adds the comma. The maximum is left
// without its semicolon, so each optional property below begins with one and any of them can be
// absent without breaking the syntax.
void writeParameterPort(std::ostream& out, int index) {
    const ParameterInfo& info = parameterInfo(index);
    out << "    [\n        a lv2:InputPort, lv2:ControlPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << quoted(parameterSymbol(index)) << " ;\n"
        << "        lv2:name " << quoted(info.name) << " ;\n"
        << "        lv2:default " << decimal(info.defaultValue) << " ;\n"
        << "        lv2:minimum 0.0 ;\n        lv2:maximum 1.0";
    if (info.format == ValueFormat::Switch) {
        out << " ;\n        lv2:portProperty lv2:toggled";
    } else if (info.format == ValueFormat::Choice) {
        // Item i is the value i / (n - 1), as the editor sends it.
        out << " ;\n        lv2:portProperty lv2:enumeration";
        // Three items get the points 0.0, 0.5 and 1.0. The loop reads one label per step, so the
        // table must hold at least that many items.
        for (int item = 0; item < info.steps; ++item) {
            out << " ;\n        lv2:scalePoint [ rdfs:label "
                << quoted(info.items[static_cast<std::size_t>(item)]) << " ; rdf:value "
                << decimal(positionValue(info, item)) << " ]";
        }
    } else if (info.steps > 1) {
        // Reached only by parameters that are neither switch nor choice; with a step count of 0 or
        // 1 they get no property and count as continuous.
        out << " ;\n        pprops:rangeSteps " << info.steps;
    }
    out << "\n    ]";
}

// Builds vorn.ttl: the plug-in with its ports, then the user interface. All ports are objects of a
// single lv2:port, so a comma follows each but the last, whose full stop ends the plug-in's
// statement; a port added behind the audio output must take that full stop over. The
// portNotification entries make the host report both voice outputs to the user interface, where
// BridgeSynth::portEvent receives them; their symbols must stay equal to those of the ports.
std::string pluginDescription() {
    std::ostringstream out;
    out << prefixes << "<" << pluginUri << ">\n"
        << "    a lv2:Plugin, lv2:InstrumentPlugin ;\n"
        << "    doap:name \"vorn synth\" ;\n"
        << "    doap:license <https://opensource.org/licenses/MIT> ;\n"
        << "    rdfs:comment \"The vorn reference synthesizer: every parameter of the vorn editor "
           "as a port, notes counted as voices. It has no sound engine and plays silence.\" ;\n"
        << "    lv2:requiredFeature urid:map ;\n"
        << "    lv2:optionalFeature log:log, lv2:hardRTCapable ;\n"
        << "    ui:ui <" << uiUri << "> ;\n"
        << "    lv2:port\n";
    // The comma is right even after the last parameter, because the MIDI input always follows.
    for (int index = 0; index < ParameterCount; ++index) {
        writeParameterPort(out, index);
        out << " ,\n";
    }
    // These ports take their indices from PortIndex. LV2 wants indices without gaps, so a port
    // added to that enum needs an entry here. The voice count's maximum of 999 matches the clamp
    // in BridgeSynth::portEvent.
    out << "    [\n        a lv2:InputPort, atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n        atom:supports midi:MidiEvent ;\n"
        << "        lv2:designation lv2:control ;\n"
        << "        lv2:index " << PortMidiIn << " ;\n"
        << "        lv2:symbol \"midi_in\" ;\n        lv2:name \"MIDI in\"\n    ] ,\n"
        << "    [\n        a lv2:OutputPort, lv2:ControlPort ;\n"
        << "        lv2:index " << PortVoiceCount << " ;\n"
        << "        lv2:symbol \"voice_count\" ;\n        lv2:name \"voice count\" ;\n"
        << "        lv2:portProperty lv2:integer ;\n"
        << "        lv2:minimum 0.0 ;\n        lv2:maximum 999.0\n    ] ,\n"
        << "    [\n        a lv2:OutputPort, lv2:ControlPort ;\n"
        << "        lv2:index " << PortVoiceHighlight << " ;\n"
        << "        lv2:symbol \"voice_highlight\" ;\n        lv2:name \"all voices busy\" ;\n"
        << "        lv2:portProperty lv2:toggled ;\n"
        << "        lv2:minimum 0.0 ;\n        lv2:maximum 1.0\n    ] ,\n"
        << "    [\n        a lv2:OutputPort, lv2:AudioPort ;\n"
        << "        lv2:index " << PortAudioOut << " ;\n"
        << "        lv2:symbol \"out\" ;\n        lv2:name \"out\"\n    ] .\n\n";
    // The editor needs the host's window and idles, and has one size.
    out << "<" << uiUri << ">\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:parent, ui:idleInterface ;\n"
        << "    lv2:optionalFeature ui:resize, ui:noUserResize, log:log ;\n"
        << "    lv2:extensionData ui:idleInterface ;\n"
        << "    ui:portNotification [ ui:plugin <" << pluginUri << "> ; lv2:symbol "
        << "\"voice_count\" ; ui:protocol ui:floatProtocol ] ,\n"
        << "        [ ui:plugin <" << pluginUri << "> ; lv2:symbol "
        << "\"voice_highlight\" ; ui:protocol ui:floatProtocol ] .\n";
    return out.str();
}

// Builds manifest.ttl, which a host reads first to learn what the bundle holds: it ties each URI
// to its binary and leaves the rest to vorn.ttl through rdfs:seeAlso. The binaries' descriptors
// return the same URI constants, which is how the host matches them.
std::string manifest() {
    std::ostringstream out;
    out << prefixes << "<" << pluginUri << ">\n    a lv2:Plugin, lv2:InstrumentPlugin ;\n"
        << "    lv2:binary <vorn_dsp.so> ;\n    rdfs:seeAlso <vorn.ttl> .\n\n"
        << "<" << uiUri << ">\n    a ui:X11UI ;\n"
        << "    lv2:binary <vorn_ui.so> ;\n    rdfs:seeAlso <vorn.ttl> .\n";
    return out.str();
}

// Replaces a file already there. The stream is tested after close, since buffered text may fail to
// reach the disk only then; a failed open shows up in the same test.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (file) {
        return true;
    }
    std::fprintf(stderr, "vorn-lv2-ttl: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-lv2-ttl FOLDER\n");
        return 2;
    }
    // The folder must exist, as opening a file does not create it.
    const std::string folder = std::string(argv[1]) + "/";
    // A failed manifest stops the run before vorn.ttl is written.
    return writeFile(folder + "manifest.ttl", manifest()) &&
                   writeFile(folder + "vorn.ttl", pluginDescription())
               ? 0
               : 1;
}
