// vorn-tool bmp IN.bmp OUT.png: reads a Windows bitmap with the module's
// reader, the top byte of each pixel becoming alpha.
#include "commands.h"
#include "png_writer.h"
#include "read_file.h"

#include "pixels/image.h"

#include <cstdio>
#include <vector>

int runBmpCommand(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-tool bmp IN.bmp OUT.png\n");
        return 2;
    }
    std::vector<unsigned char> bytes;
    if (!readFile(argv[0], bytes)) {
        std::fprintf(stderr, "%s: cannot read the file\n", argv[0]);
        return 1;
    }
    // A size of 0 would switch the reader's length checks off.
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: bitmap error 1\n", argv[0]);
        return 1;
    }
    Image image;
    int code = image.loadBmp(bytes.data(), static_cast<unsigned>(bytes.size()));
    if (code != 0) {
        std::fprintf(stderr, "%s: bitmap error %d\n", argv[0], code);
        return 1;
    }
    if (!writePng(argv[1], image, true)) {
        std::fprintf(stderr, "%s: cannot write the file\n", argv[1]);
        return 1;
    }
    return 0;
}
