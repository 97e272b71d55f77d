// vorn-tool skin DIR: writes every module-wide image and both glyph strips as
// PNG files named after the objects, and skinSheet.png, all of them on one
// opaque contact sheet. An image whose top byte is a mask keeps it as alpha;
// one whose top byte is zero throughout is written opaque, since as alpha it
// would make the file look empty.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "commands.h"
#include "draw/font.h"
#include "png_writer.h"
#include "skin/skin.h"
#include "skin_sheet.h"

int runSkinCommand(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: vorn-tool skin DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[0];
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure || !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "%s: cannot make the folder (%s)\n", argv[0],
                     failure ? failure.message().c_str() : "a file of that name exists");
        return 1;
    }
    const SkinEntry entries[] = {
        {"panelBackgroundImage", panelBackgroundImage},
        {"knobBodyImage", knobBodyImage},
        {"knobRidgeImage", knobRidgeImage},
        {"knobScaleImage", knobScaleImage},
        {"knobLightImage", knobLightImage},
        {"knobPointerImage", knobPointerImage},
        {"arrowDownImage", arrowDownImage},
        {"arrowLeftImage", arrowLeftImage},
        {"arrowRightImage", arrowRightImage},
        {"defaultFont", defaultFont.image},
        {"smallFont", smallFont.image},
    };
    int masked = 0;
    for (const SkinEntry& entry : entries) {
        const std::string path = (folder / (std::string(entry.name) + ".png")).string();
        const bool withAlpha = carriesMask(entry.image);
        masked += withAlpha ? 1 : 0;
        if (!writePng(path.c_str(), entry.image, withAlpha)) {
            std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
            return 1;
        }
    }
    Image sheet;
    drawSkinSheet(entries, static_cast<int>(std::size(entries)), sheet);
    const std::string sheetPath = (folder / "skinSheet.png").string();
    if (!writePng(sheetPath.c_str(), sheet, false)) {
        std::fprintf(stderr, "%s: cannot write the file\n", sheetPath.c_str());
        return 1;
    }
    const int count = static_cast<int>(std::size(entries));
    std::printf("%s: %d images (%d with alpha, %d opaque) and the contact sheet skinSheet.png\n",
                argv[0], count, masked, count - masked);
    return 0;
}
