// vorn-tool skin DIR: writes every module-wide image and both glyph strips as
// PNG files named after the objects, the top byte of each pixel as alpha.
#include <cstdio>
#include <string>

#include "commands.h"
#include "draw/font.h"
#include "png_writer.h"
#include "skin/skin.h"

int runSkinCommand(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: vorn-tool skin DIR\n");
        return 2;
    }
    const struct {
        const char* name;
        const Image& image;
    } images[] = {
        {"arrowDownImage", arrowDownImage},
        {"arrowLeftImage", arrowLeftImage},
        {"arrowRightImage", arrowRightImage},
        {"knobPointerImage", knobPointerImage},
        {"knobScaleImage", knobScaleImage},
        {"knobRidgeImage", knobRidgeImage},
        {"knobBodyImage", knobBodyImage},
        {"knobLightImage", knobLightImage},
        {"panelBackgroundImage", panelBackgroundImage},
        {"defaultFont", defaultFont.image},
        {"smallFont", smallFont.image},
    };
    for (const auto& entry : images) {
        const std::string path = std::string(argv[0]) + "/" + entry.name + ".png";
        if (!writePng(path.c_str(), entry.image, true)) {
            std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
