// Subcommands of vorn-tool. Each takes the arguments after its name and
// returns the process's exit status.
#pragma once

struct ToolCommand {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

// Defined by main.cpp, which lists every subcommand.
extern const ToolCommand toolCommands[];
extern const int toolCommandCount;
