// Subcommands of vorn-tool, each in a file of its own. Each takes the
// arguments after its name and returns the process's exit status.
#pragma once

int runJpegCommand(int argc, char** argv);
int runBmpCommand(int argc, char** argv);
int runSkinCommand(int argc, char** argv);
int runFontsCommand(int argc, char** argv);
