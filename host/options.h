// The reference host's command line.
#pragma once

#include "synth/synth_settings.h"

#include <string>

struct HostOptions {
    SynthSettings settings;
    // Quit by itself after this many seconds; 0 runs until the window closes.
    double seconds = 0;
    // Non-empty: render headless into this PNG instead of opening a window.
    std::string snapshotPath;
    std::string scriptPath;
    // Non-empty: with the final snapshot, write the view tree here.
    std::string viewsPath;
    // In a window: the parameter the host automates all the time, -1 none.
    int sweepParameter = -1;
    // Title of the host's window.
    std::string title = "vorn-host";
    bool help = false;
    bool version = false;
};

// Fills options from argv; false with a message in error on a mistake.
bool parseOptions(int argc, char** argv, HostOptions& options, std::string& error);

void printUsage();
