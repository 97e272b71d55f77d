#include "commands.h"

#include <cstdio>
#include <cstring>

int runJpegCommand(int argc, char** argv);
int runBmpCommand(int argc, char** argv);
int runSkinCommand(int argc, char** argv);
int runFontsCommand(int argc, char** argv);

const ToolCommand toolCommands[] = {
    {"help", "help",
     [](int, char**) {
         for (int i = 0; i < toolCommandCount; ++i)
             std::printf("vorn-tool %s\n", toolCommands[i].usage);
         return 0;
     }},
    {"jpeg", "jpeg IN.jpg OUT.png", runJpegCommand},
    {"bmp", "bmp IN.bmp OUT.png", runBmpCommand},
    {"skin", "skin DIR", runSkinCommand},
    {"fonts", "fonts OUT.png [SCALE]", runFontsCommand},
};
const int toolCommandCount = sizeof toolCommands / sizeof toolCommands[0];

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (int i = 0; i < toolCommandCount; ++i)
            if (std::strcmp(argv[1], toolCommands[i].name) == 0)
                return toolCommands[i].run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "usage:\n");
    for (int i = 0; i < toolCommandCount; ++i)
        std::fprintf(stderr, "  vorn-tool %s\n", toolCommands[i].usage);
    return 2;
}
