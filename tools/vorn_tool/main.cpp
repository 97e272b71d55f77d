/*
 * Looks up the first argument in a table of subcommands and runs the match, whose return value
 * becomes the exit status. A missing or unmatched name prints the table's usage lines to stderr
 * and ends with status 2.
 */
#include "commands.h"

#include <cstdio>
#include <cstring>

namespace {

struct ToolCommand {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

// Declared ahead because the table points at them, while help in turn prints the table.
int runHelpCommand(int, char**);
int runVersionCommand(int, char**);

const ToolCommand toolCommands[] = {
    {"help", "help", runHelpCommand},
    {"--version", "--version", runVersionCommand},
    {"jpeg", "jpeg IN.jpg OUT.png", runJpegCommand},
    {"bmp", "bmp IN.bmp OUT.png", runBmpCommand},
    {"skin", "skin DIR", runSkinCommand},
    {"fonts", "fonts OUT.png [SCALE]", runFontsCommand},
};

void printUsage(std::FILE* to) {
    for (const ToolCommand& command : toolCommands) {
        std::fprintf(to, "  vorn-tool %s\n", command.usage);
    }
}

int runHelpCommand(int, char**) {
    printUsage(stdout);
    return 0;
}

int runVersionCommand(int, char**) {
    std::printf("vorn-tool %s\n", VORN_VERSION);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (const ToolCommand& command : toolCommands) {
            if (std::strcmp(argv[1], command.name) == 0) {
                // The command's own argv starts after its name: `skin out` arrives as argc 1 and
                // argv[0] "out".
                return command.run(argc - 2, argv + 2);
            }
        }
    }
    std::fprintf(stderr, "usage:\n");
    printUsage(stderr);
    return 2;
}
