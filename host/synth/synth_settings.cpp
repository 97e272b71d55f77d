/*
 * Builds the default settings, working out only the program folder and leaving the other fields as
 * their struct initializes them.
 */
#include "synth/synth_settings.h"

#include <cstdlib>

std::filesystem::path defaultProgramFolder() {
    std::filesystem::path home;
    for (const char* variable : {"HOME", "USERPROFILE"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the next one is tried.
        if (value && *value) {
            home = value;
            break;
        }
    }
    if (home.empty()) {
        home = ".";
    }
    return home / "vorn" / "programs";
}

SynthSettings defaultSynthSettings() {
    SynthSettings settings;
    settings.programFolder = defaultProgramFolder();
    return settings;
}
