#include "options.h"

#include <cstdio>
#include <cstdlib>

void printUsage() {
    std::printf("usage: vorn-host [options]\n"
                "  Opens the editor in a window of its own, as a music host would, with the\n"
                "  reference synthesizer behind it. Without a display it renders a snapshot.\n"
                "  --programs DIR     folder for program and bank files (default %s)\n"
                "  --wave FILE        wave file that the editor's wav button loads\n"
                "  --log FILE         write every call between editor and synthesizer here\n"
                "  --seconds N        quit by itself after N seconds\n"
                "  --title TEXT       title of the host's window (default vorn-host)\n"
                "  --snapshot OUT.png run the editor without a display and write its screen\n"
                "  --script FILE      with --snapshot: replay the input and synthesizer events\n"
                "                     in FILE first\n",
                defaultProgramFolder().string().c_str());
}

bool parseOptions(int argc, char** argv, HostOptions& options, std::string& error) {
    options.settings = defaultSynthSettings();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            return true;
        }
        const bool known = option == "--programs" || option == "--wave" || option == "--log" ||
                           option == "--seconds" || option == "--snapshot" ||
                           option == "--script" || option == "--title";
        if (!known) {
            error = "unknown option " + option;
            return false;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--programs") {
            options.settings.programFolder = value;
        } else if (option == "--wave") {
            options.settings.waveFile = value;
        } else if (option == "--log") {
            options.settings.callLogPath = value;
        } else if (option == "--snapshot") {
            options.snapshotPath = value;
        } else if (option == "--script") {
            options.scriptPath = value;
        } else if (option == "--title") {
            options.title = value;
        } else {
            char* end = nullptr;
            options.seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(options.seconds > 0)) {
                error = "--seconds needs a positive number, not " + value;
                return false;
            }
        }
    }
    if (!options.scriptPath.empty() && options.snapshotPath.empty()) {
        error = "--script replays only into a snapshot; add --snapshot OUT.png";
        return false;
    }
    return true;
}
