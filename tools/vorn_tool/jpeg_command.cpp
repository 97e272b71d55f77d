// vorn-tool jpeg IN.jpg OUT.png: decodes a file with the module's decoder and
// writes the picture as an opaque PNG.
#include "commands.h"
#include "png_writer.h"
#include "read_file.h"

#include "jpeg/decode_jpeg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

int runJpegCommand(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-tool jpeg IN.jpg OUT.png\n");
        return 2;
    }
    std::vector<unsigned char> bytes;
    if (!readFile(argv[0], bytes)) {
        std::fprintf(stderr, "%s: cannot read the file (%s)\n", argv[0], std::strerror(errno));
        return 1;
    }
    Image image;
    if (!decodeJpeg(bytes.data(), static_cast<unsigned>(bytes.size()), &image)) {
        std::fprintf(stderr, "%s: not a JPEG file the decoder supports\n", argv[0]);
        return 1;
    }
    // The decoder delivers the bottom row first.
    image.flipRows();
    if (!writePng(argv[1], image, false)) {
        std::fprintf(stderr, "%s: cannot write the file\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d -> %s\n", argv[0], image.width, image.height, argv[1]);
    return 0;
}
