// The reference host: plays the music host and the synthesizer that loads
// the editor module, with the reference synthesizer behind it.
#include "options.h"
#include "run_modes.h"
#include "synth/reference_synth.h"

#include <cstdio>

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vorn-host: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        printUsage();
        return 0;
    }
    if (options.version) {
        std::printf("vorn-host %s\n", VORN_VERSION);
        return 0;
    }
    ReferenceSynth synth(options.settings);
    return options.snapshotPath.empty() ? runInWindow(options, synth) : runSnapshot(options, synth);
}
